/*
 * Draws each text from one seeded engine: a person, a day, a local hour and a moment within it, a
 * folder, a phrase and, for some, whether it was read. The moment is built in the device's local
 * time and then converted to UTC. The list comes back in the order of drawing, not sorted by time.
 */
#include "SmsGenerator.h"

#include <algorithm>
#include <random>

#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"
#include "kernel/Unicode.h"

namespace nimbrel::tool {
namespace {

constexpr const char* Phrases[] = {
    "On my way", "Running 10 minutes late, sorry!", "Can you call me when you get a sec?", "Sounds good 👍",
    "Are we still on for tonight?", "Happy birthday!! 🎉", "Thanks so much", "Just landed", "Where are you?",
    "I'll pick up bread on the way home", "Meeting moved to 3pm", "Did you see the game last night?",
    "Call you back in 5", "Can't talk now, in a meeting", "Love you, see you soon", "What time does it start?",
    "Left my keys at yours again…", "Train's delayed, home by 7", "Ok", "No worries", "See you at the café",
    "Don't forget the dentist tomorrow at 9", "Got the tickets!", "Is Saturday ok for dinner?",
    "Parking is on the second floor", "Good luck today!", "Let me know when you're free",
    "The package arrived", "Can you send me the address?", "Lunch tomorrow?", "Yes please",
    "Running out of battery, talk later", "Grüße aus Berlin!", "Bring an umbrella, it's pouring",
    "I'm outside", "Thanks for the lovely evening", "Kids are asleep finally", "Shall I book a table for four?",
    "Haha, that's brilliant", "Happy to help — just ask",
};

}  // namespace

std::vector<mapi::NewTextMessage> GenerateConversations(const std::vector<Correspondent>& pool, int count, int days,
    std::uint64_t seed, std::int64_t nowUtcMicros)
{
    std::vector<mapi::NewTextMessage> texts;
    // Without weights the distribution of people would still give index 0, which an empty pool
    // does not have. A negative count would become a huge size in reserve.
    if (pool.empty() || count <= 0)
        return texts;
    std::mt19937_64 random(seed);
    constexpr std::int64_t MicrosPerDay = 86'400'000'000LL;
    // Fewer than one day counts as one, so the upper bound of the day distribution never drops
    // below 0. With 7 days the offsets run from 0, today, to 6.
    const std::int64_t span = static_cast<std::int64_t>(std::max(days, 1)) * MicrosPerDay;
    // Some people write far more often than others.
    std::vector<double> weights;
    // The weights repeat every seven people: 1, 1/2 and so on to 1/7, then 1 again for the eighth.
    for (std::size_t i = 0; i < pool.size(); ++i)
        weights.push_back(1.0 / static_cast<double>(1 + i % 7));
    std::discrete_distribution<std::size_t> person(weights.begin(), weights.end());
    std::uniform_int_distribution<std::int64_t> day(0, span / MicrosPerDay - 1);
    // Texts cluster in the waking hours of the day.
    std::discrete_distribution<int> hour({1, 0.5, 0.2, 0.1, 0.1, 0.3, 1, 3, 5, 5, 5, 6, 7, 6, 5, 5, 6, 7, 8, 8, 7, 6, 4, 2});
    std::uniform_int_distribution<std::int64_t> withinHour(0, 3'600'000'000LL - 1);
    std::uniform_int_distribution<std::size_t> phrase(0, std::size(Phrases) - 1);
    std::bernoulli_distribution received(0.55);
    std::bernoulli_distribution readRecent(0.5);
    texts.reserve(static_cast<std::size_t>(count));
    // Hours are the device's local hours (the zone is read once: reading it
    // asks device.db).
    const auto zone = kernel::DeviceTimeZone();
    const std::int64_t localNow = kernel::UtcToLocalMicros(nowUtcMicros);
    const std::int64_t localDayStart = localNow - kernel::FloorMod(localNow, MicrosPerDay);
    for (int i = 0; i < count; ++i) {
        const auto& who = pool[person(random)];
        const std::int64_t local =
            localDayStart - day(random) * MicrosPerDay + hour(random) * 3'600'000'000LL + withinHour(random);
        // The zone converts whole seconds, so the microseconds are split off and added back:
        // 5'250'000 becomes 5 s and 250'000.
        const std::int64_t localSeconds = kernel::FloorDiv(local, kernel::MicrosPerSecond);
        std::int64_t time = zone->LocalToUtc(localSeconds) * kernel::MicrosPerSecond + (local - localSeconds * kernel::MicrosPerSecond);
        // An hour drawn for today may still lie ahead. At 14:00 a text for 20:00 moves to
        // yesterday, 18 hours ago, and still counts as recent.
        if (time > nowUtcMicros)
            time -= MicrosPerDay;
        mapi::NewTextMessage text;
        text.folder = received(random) ? mapi::FolderRole::Inbox : mapi::FolderRole::Sent;
        text.number = who.number;
        text.name = who.name;
        text.text = kernel::FromUtf8(Phrases[phrase(random)]);
        text.timeUtcMicros = time;
        const bool recent = nowUtcMicros - time < MicrosPerDay;
        // The || stops early, so only recent received texts use up a draw here; drawing for the
        // others too would change the texts after them.
        text.read = text.folder == mapi::FolderRole::Sent || !recent || readRecent(random);
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace nimbrel::tool
