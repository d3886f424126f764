#include "commands/dataset/dataset.hpp"

namespace vesk::commands::dataset {

error::Status main(Args args) {
  struct Dispatch {
    error::Status operator()(create::Args& a) const { return create::main(std::move(a)); }
    error::Status operator()(list::Args& a) const { return list::main(std::move(a)); }
  };
  return std::visit(Dispatch{}, args.cmd);
}

}  // namespace vesk::commands::dataset
