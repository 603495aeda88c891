#pragma once

// The coroutine library types under one name. GCC's libstdc++ and newer libc++ have
// <coroutine>; the libc++ of clang 14 (the browser build's emscripten) has them only
// as <experimental/coroutine>, which that compiler also looks them up in.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace coro
#else
#include <experimental/coroutine>
namespace coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace coro
#endif
