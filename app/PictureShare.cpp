/*
 * Logs a failed screen capture and shows the player a toast.
 */
#include "app/PictureShare.h"

#include "app/AdmobHelper.h"
#include "engine/base/Log.h"

namespace sharing {

void captureFailed() {
    engine::log("Capture screen failed.");
    AdmobHelper::ShowToast(kNotSaved);
}

}  // namespace sharing
