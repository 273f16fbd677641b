// The modem layer's library is made of the folders beside this file; an
// archive still needs one source of its own.
namespace {
[[maybe_unused]] constexpr int kModemLayer = 0;
} // namespace
