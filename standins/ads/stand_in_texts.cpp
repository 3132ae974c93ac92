#include "standins/ads/stand_in_texts.hpp"

#include <array>

#include "engine/device/device.hpp"
#include "engine/text/bidi.hpp"

namespace StandIns {
namespace {

// A position here is a column in each row of kPhrases, so a change of order or a new language must
// be made in both. A row with too few translations still compiles, and the ones left out are empty
// text.
constexpr std::array<std::string_view, 4> kLanguages = {"Spanish", "Russian", "Arabic", "ChineseSimplified"};

/// A right-to-left translation that takes more than a line breaks its lines itself: its lines are put in visual
/// order one by one, which the wrapping of a text already in visual order cannot do.
struct Phrase {
    std::string_view english;
    std::array<std::string_view, kLanguages.size()> translations;  ///< In the order of kLanguages.
};

constexpr Phrase kPhrases[] = {
    {"Test ad", {"Anuncio de prueba", "Тестовая реклама", "إعلان تجريبي", "测试广告"}},
    {"Rewarded video", {"Vídeo con recompensa", "Видео с наградой", "فيديو بمكافأة", "奖励视频"}},
    {"Interstitial", {"Anuncio intersticial", "Межстраничная реклама", "إعلان بيني", "插页广告"}},
    {"Reward in {0} s", {"Recompensa en {0} s", "Награда через {0} с", "المكافأة بعد {0} ث", "{0} 秒后获得奖励"}},
    {"Reward ready", {"Recompensa lista", "Награда готова", "المكافأة جاهزة", "奖励已就绪"}},
    {"Ends in {0} s", {"Termina en {0} s", "Закончится через {0} с", "ينتهي بعد {0} ث", "{0} 秒后结束"}},
    {"Ad finished", {"Anuncio terminado", "Реклама закончилась", "انتهى الإعلان", "广告已结束"}},
    {"Close", {"Cerrar", "Закрыть", "إغلاق", "关闭"}},
    {"Test banner", {"Banner de prueba", "Тестовый баннер", "شريط إعلاني تجريبي", "测试横幅"}},
    {"Your privacy", {"Tu privacidad", "Ваша конфиденциальность", "خصوصيتك", "您的隐私"}},
    {"We and our partners use data to show ads and to understand how the game is played.",
     {"Nosotros y nuestros socios usamos datos para mostrar anuncios y entender cómo se juega.",
      "Мы и наши партнёры используем данные, чтобы показывать рекламу и понимать, как играют в игру.",
      "نستخدم نحن وشركاؤنا البيانات\nلعرض الإعلانات ولفهم طريقة اللعب.",
      "我们和合作伙伴使用数据来展示广告，并了解游戏的玩法。"}},
    {"Accept", {"Aceptar", "Принять", "موافق", "接受"}},
    {"Decline", {"Rechazar", "Отклонить", "رفض", "拒绝"}},
};

std::string_view Translate(std::string_view english, std::string_view language) {
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i] != language) {
            continue;
        }
        for (const Phrase& phrase : kPhrases) {
            // The match is exact: a label reworded by its caller but not in the table comes out in
            // English.
            if (phrase.english == english) {
                return phrase.translations[i];
            }
        }
    }
    return english;
}

}  // namespace

std::string SpokenText(std::string_view english, std::string_view value) {
    const std::string language = Engine::Device::SystemLanguage();
    std::string text(Translate(english, language));
    // Filled before the reordering, so a number takes its place among the Arabic words around it.
    // With the value "5", "Termina en {0} s" becomes "Termina en 5 s"; an empty value just removes
    // the marker.
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return language == "Arabic" ? Engine::Bidi::ToVisual(text) : text;
}

}  // namespace StandIns
