/*
 * Passes requests to the page's `Module.nurvelo` script object; strings cross as C pointers that
 * the JavaScript side turns into its own text.
 */
#include "host/web/WebPage.h"

#include <emscripten.h>

namespace web {

void keepDataFolder() {
    EM_ASM({ Module.nurvelo.keepData(); });
}

void scenarioDone(bool ok, const std::string& message) {
    EM_ASM({ Module.nurvelo.scenarioDone($0 != 0, UTF8ToString($1)); }, ok, message.c_str());
}

void download(const std::string& path) {
    EM_ASM({ Module.nurvelo.download(UTF8ToString($0)); }, path.c_str());
}

}  // namespace web
