#include "game/prompts.h"

#include "ui/dialogs.h"

#include <utility>

namespace {

// Base 10: the player's "$10" or "0x10" is no number, whatever a server field allows.
std::optional<int64_t> WholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return int64_t(n);
}

}  // namespace

std::optional<int64_t> ReadQuantity(const QString& text) {
    const std::optional<int64_t> n = WholeNumber(text);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

std::optional<int64_t> ReadCountOrOne(const QString& text) {
    const std::optional<int64_t> n = WholeNumber(text);
    if (!n) return 1;
    if (*n < 0) return std::nullopt;
    return n;
}

void AskQuantity(const QString& caption, std::function<void(int64_t)> onNumber,
                 std::function<void()> onCancel, TQuantityReader read) {
    TDialogService::InputQuery(caption, {QStringLiteral("Кол-во:")}, {QString()},
                               [onNumber = std::move(onNumber), onCancel = std::move(onCancel), read](
                                   TModalResult result, const QStringList& values) {
                                   if (result == mrCancel && onCancel) onCancel();
                                   if (result != mrOk) return;
                                   if (const std::optional<int64_t> n = read(values.value(0))) onNumber(*n);
                               });
}
