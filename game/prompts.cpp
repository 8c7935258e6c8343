#include "game/prompts.h"

#include "ui/dialogs.h"

#include <utility>

std::optional<int64_t> ReadQuantity(const QString& text) {
    bool ok = false;
    // Base 10: the player's "$10" or "0x10" is no quantity, whatever a server field allows.
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < 0) return std::nullopt;
    return int64_t(n);
}

void AskQuantity(const QString& caption, std::function<void(int64_t)> onNumber,
                 std::function<void()> onCancel) {
    TDialogService::InputQuery(caption, {QStringLiteral("Кол-во:")}, {QString()},
                               [onNumber = std::move(onNumber), onCancel = std::move(onCancel)](
                                   TModalResult result, const QStringList& values) {
                                   if (result == mrCancel && onCancel) onCancel();
                                   if (result != mrOk) return;
                                   if (const std::optional<int64_t> n = ReadQuantity(values.value(0)))
                                       onNumber(*n);
                               });
}
