#include "commands/log/log.hpp"

namespace vesk::commands::log {

error::Status main(Args args) {
  return std::visit([](auto& a) -> error::Status {
    using T = std::decay_t<decltype(a)>;
    if constexpr (std::is_same_v<T, list::Args>) return list::main(std::move(a));
    else if constexpr (std::is_same_v<T, review::Args>) return review::main(std::move(a));
    else if constexpr (std::is_same_v<T, info::Args>) return info::main(std::move(a));
    else if constexpr (std::is_same_v<T, delete_::Args>) return delete_::main(std::move(a));
    else if constexpr (std::is_same_v<T, purge::Args>) return purge::main(std::move(a));
    else return restore::main(std::move(a));
  }, args.cmd);
}

}  // namespace vesk::commands::log
