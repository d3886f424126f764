/*
 * Adds a single "OK" button that pops the dialog's layer.
 */
#include "review/dialogs/notify.hpp"

#include "review/app.hpp"

namespace vesk::review::dialogs::notify {

NotifyDialog::NotifyDialog(std::string message) : MessageDialog(std::move(message)) {
  dialog_.button("OK", app::pop_layer());
}

}  // namespace vesk::review::dialogs::notify
