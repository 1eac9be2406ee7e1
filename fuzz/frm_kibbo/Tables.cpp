#include "Tables.h"

#include <algorithm>

namespace kibbo::fuzz::frm {
namespace {

bool HoldsDealer(const std::u16string& text) {
    return text.find(u"Dealer:") != std::u16string::npos;
}

}  // namespace

std::vector<Read> PlanTick(std::vector<ModelTable>& tables, TableScene& scene) {
    std::vector<Read> reads;
    const bool several = tables.size() > 1;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        ModelTable& t = tables[i];
        WindowHandle chat;
        if (several && scene.Exists(t.window)) {
            chat = t.window;  // it follows the chat it locked on
        } else {
            chat = scene.At(t.watch);
            const bool another =
                std::any_of(tables.begin(), tables.end(),
                            [&](const ModelTable& o) { return &o != &t && o.window == chat; });
            if (several && chat != 0 && another) chat = 0;
        }
        const std::optional<std::u16string> copy =
            chat == 0 ? std::optional<std::u16string>(u"") : scene.Copy(chat);
        if (!copy) continue;  // no answer: as it was
        if (!HoldsDealer(*copy)) {
            t.tracking = false;  // idle; the chat read last is remembered
            continue;
        }
        const bool first = !t.tracking || t.window != chat;
        if (t.window != chat) t.street.clear();
        t.window = chat;
        t.tracking = true;
        reads.push_back({i, chat, first, *copy});
    }
    return reads;
}

std::optional<Read> PlanAdded(const std::vector<ModelTable>& tables, Point at, TableScene& scene) {
    const WindowHandle chat = scene.At(at);
    if (chat == 0) return std::nullopt;
    for (const ModelTable& t : tables) {
        if (t.window == chat) return std::nullopt;
    }
    std::optional<std::u16string> copy = scene.Copy(chat);
    if (!copy || !HoldsDealer(*copy)) return std::nullopt;
    return Read{tables.size(), chat, true, std::move(*copy)};
}

}  // namespace kibbo::fuzz::frm
