// Whether the tests run under the sanitizers, where the heaviest enumerations
// are skipped or sampled more thinly (they run in the native configuration).
#pragma once

namespace kibbo::test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace kibbo::test_support
