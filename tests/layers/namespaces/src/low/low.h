#pragma once

namespace zrk::high {
class Tower;
}

namespace zrk::low {
int depth();
}  // namespace zrk::low

namespace zrk::high {
int height();
}  // namespace zrk::high

namespace zrk {
namespace high {
int width();
}  // namespace high
}  // namespace zrk
// clang-format off
namespace zrk { namespace high {
int length();
}  // namespace high
}  // namespace zrk
// clang-format on
