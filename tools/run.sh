#!/usr/bin/env bash
# Builds Kibbo and starts it beside the demo table under Wine.
set -euo pipefail
echo "The Windows program is not built yet: 'make run' starts it once platform/win32 exists." >&2
exit 1
