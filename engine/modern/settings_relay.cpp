#include "engine/modern/settings_relay.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace morvane {
namespace {

// Settings copied over together: enough that the hand-over costs little against them. A
// setting holding more values than this (a list of a million numbers) is not copied: the
// reading waits while the taking side reads it where it stands.
constexpr std::size_t kBatchSize = 4096;
// Batches in flight: one being filled, one being taken, one waiting.
constexpr std::size_t kBatchCount = 3;
// In a batch's events, where a settings table begins.
constexpr std::uint32_t kBegins = 0xFFFFFFFFu;

struct Batch {
    explicit Batch(std::string_view text) : store(text) {}
    // The settings' copies.
    LuaDocument store;
    // In order: each setting's place in `store`, or kBegins.
    std::vector<std::uint32_t> events;
};

// Thrown on the reading's thread when the taking side has given up.
struct TakerStopped {};

// What the taking side gets next: a batch, or one large setting lent where it stands.
struct Item {
    std::unique_ptr<Batch> batch;
    const LuaDocument* lentDocument = nullptr;
    std::uint32_t lentPlace = 0;
};

// What the two threads share, under its lock.
class Relay {
public:
    explicit Relay(std::string_view text) {
        for (std::size_t i = 0; i < kBatchCount; ++i) {
            empty_.push_back(std::make_unique<Batch>(text));
        }
    }

    // The reading's side: a batch to fill, once one is free.
    std::unique_ptr<Batch> TakeEmpty() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !empty_.empty() || stopped_; });
        if (stopped_) {
            throw TakerStopped{};
        }
        std::unique_ptr<Batch> batch = std::move(empty_.back());
        empty_.pop_back();
        batch->store.Rewind({0, 0});
        batch->events.clear();
        return batch;
    }

    void PassFull(std::unique_ptr<Batch> batch) {
        const std::lock_guard lock(mutex_);
        full_.push_back({std::move(batch)});
        changed_.notify_all();
    }

    // The reading's side: lends one setting, and waits until it is given back.
    void Lend(const LuaDocument& document, std::uint32_t place) {
        std::unique_lock lock(mutex_);
        full_.push_back({nullptr, &document, place});
        lent_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !lent_ || stopped_; });
        if (stopped_) {
            throw TakerStopped{};
        }
    }

    void Finish(std::optional<LuaDocument> document, std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        document_ = std::move(document);
        failure_ = failure;
        finished_ = true;
        changed_.notify_all();
    }

    // The taking side: the next item, or none once the reading is over.
    std::optional<Item> TakeFull() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !full_.empty() || finished_; });
        if (full_.empty()) {
            return std::nullopt;
        }
        Item item = std::move(full_.front());
        full_.pop_front();
        return item;
    }

    void GiveBack(Item item) {
        const std::lock_guard lock(mutex_);
        if (item.batch) {
            empty_.push_back(std::move(item.batch));
        } else {
            lent_ = false;
        }
        changed_.notify_all();
    }

    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    // Once the reading's thread is over.
    LuaDocument Result() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return std::move(*document_);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Batch>> empty_;
    std::deque<Item> full_;
    bool lent_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    std::optional<LuaDocument> document_;
    std::exception_ptr failure_;
};

// On the reading's thread: copies each setting into the batch being filled.
class Copier : public SettingsVisitor {
public:
    explicit Copier(Relay& relay) : relay_(relay), batch_(relay.TakeEmpty()) {}

    void BeginSettings() override { Note(kBegins); }

    void Setting(const LuaField& field) override {
        const LuaDocument& document = field.Value().Document();
        if (document.At(field.Place()).end - field.Place() > kBatchSize) {
            PassLast();
            relay_.Lend(document, field.Place());
            batch_ = relay_.TakeEmpty();
            return;
        }
        Note(batch_->store.CopyValue(document, field.Place()));
    }

    void PassLast() {
        if (!batch_->events.empty()) {
            relay_.PassFull(std::move(batch_));
        } else {
            relay_.GiveBack({std::move(batch_)});
        }
    }

private:
    void Note(std::uint32_t event) {
        batch_->events.push_back(event);
        if (batch_->events.size() >= kBatchSize) {
            relay_.PassFull(std::move(batch_));
            batch_ = relay_.TakeEmpty();
        }
    }

    Relay& relay_;
    std::unique_ptr<Batch> batch_;
};

} // namespace

LuaDocument ReadAlongside(std::string_view text, SettingsReading reading,
                          SettingsVisitor& settings) {
    Relay relay(text);
    std::thread reader([&] {
        try {
            Copier copier(relay);
            LuaDocument document = reading(text, copier);
            copier.PassLast();
            relay.Finish(std::move(document), nullptr);
        } catch (const TakerStopped&) {
            relay.Finish(std::nullopt, nullptr);
        } catch (...) {
            relay.Finish(std::nullopt, std::current_exception());
        }
    });
    try {
        while (std::optional<Item> item = relay.TakeFull()) {
            if (item->lentDocument != nullptr) {
                settings.Setting(LuaField(*item->lentDocument, item->lentPlace));
            } else {
                for (const std::uint32_t event : item->batch->events) {
                    if (event == kBegins) {
                        settings.BeginSettings();
                    } else {
                        settings.Setting(LuaField(item->batch->store, event));
                    }
                }
            }
            relay.GiveBack(std::move(*item));
        }
    } catch (...) {
        relay.Stop();
        reader.join();
        throw;
    }
    reader.join();
    return relay.Result();
}

} // namespace morvane
