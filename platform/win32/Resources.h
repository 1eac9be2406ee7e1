// Resource identifiers shared by the resource script and the code.
#pragma once

#define KIBBO_IDI_MAIN 1
