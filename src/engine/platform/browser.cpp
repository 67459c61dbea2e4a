/*
 * Passes the address to SDL_OpenURL, whose zero result means success.
 */
#include "engine/platform/browser.h"

#include <SDL.h>

namespace quillmoor::engine {

bool OpenUrlInBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace quillmoor::engine
