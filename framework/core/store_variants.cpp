#include "framework/core/store_variants.hpp"

ENGINE_ENUM(Vantorel::StoreVariants::Store, ios, google_play, amazon, samsung, huawei, xiaomi, invalid);
ENGINE_ENUM(Vantorel::StoreVariants::StorePlatform, Unknown, Any, None, Apple, Android, WebGL, NintendoSwitch,
            DesktopWindows, DesktopMac);
