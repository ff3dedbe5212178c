/*
 * Adds a blank document, then connects the CAD to this application and its scripted prompts.
 */
#include "headless_session.h"

namespace parvel {

HeadlessSession::HeadlessSession() {
  app.documents()->Add();
  cad.ConnectCad(ui, [this] { return &app; });
}

}  // namespace parvel
