// Counts of the texts of one folder (Inbox: received, Sent: sent) whose
// delivery time lies in a date range: per contact name, per weekday and per
// hour of the day, with the grand total and the top row of each table.
// Nothing is kept between runs: Compute recounts everything from the store.
//
// Construct -> LoadLabels (weekday and hour labels, then the store session)
// -> Compute -> any number of SetRange / Compute -> destroy. Used on the
// user-interface thread only.
#pragma once

#include <vector>

#include "app/DateTime.h"
#include "app/OwnedText.h"
#include "messaging/SmsStore.h"
#include "statistics/StatisticsEntry.h"
#include "windows.h"

class Settings;

class MessageStatistics {
public:
    static constexpr std::size_t DayCountOfWeek = 7;
    static constexpr std::size_t HourCountOfDay = 24;

    // The range starts as the last seven calendar days including today.
    explicit MessageStatistics(const Settings& settings);
    ~MessageStatistics();
    MessageStatistics(const MessageStatistics&) = delete;
    MessageStatistics& operator=(const MessageStatistics&) = delete;

    // Fills the weekday labels (Sunday first) from the locale, then the hour
    // labels "<hour>-<next hour>" in the locale's time format, then opens the
    // store. E_FAIL when a weekday name is unavailable, the formatting's or
    // the store's error otherwise; rows loaded so far stay.
    HRESULT LoadLabels();

    // From start's date at 00:00:00 to end's date at 23:59:59. A bound whose
    // date cannot be read stays invalid, and then nothing is counted.
    void SetRange(const DateTime& start, const DateTime& end);

    // Recounts the folder for the range. E_FAIL before LoadLabels succeeded;
    // the walk's error (counts of the texts seen so far stay, the tops are
    // absent); E_OUTOFMEMORY when a top label cannot be copied.
    HRESULT Compute(SmsFolder folder);

    // Calendar days of the range, both ends included; 0 or less for a range
    // whose end lies before its start or that cannot be measured.
    LONG DayCount() const;
    // Texts per day, the fraction dropped; 0 for a range of no days.
    DWORD AveragePerDay() const;

    const DateTime& From() const { return from_; }
    const DateTime& To() const { return to_; }
    SmsFolder Folder() const { return folder_; }
    DWORD Total() const { return total_; }
    // The tops: null with a count of 0 when nothing was counted.
    LPCWSTR TopContact() const { return topContact_.get(); }
    DWORD TopContactCount() const { return topContactCount_; }
    LPCWSTR TopDay() const { return topDay_.get(); }
    DWORD TopDayCount() const { return topDayCount_; }
    LPCWSTR TopHour() const { return topHour_.get(); }
    DWORD TopHourCount() const { return topHourCount_; }

    // The table a detail view lists: 0 contacts (in order of first
    // appearance, newest text first), 1 weekdays (Sunday first), 2 hours;
    // null for any other value.
    const std::vector<StatisticsEntry>* Table(DWORD mode) const;

private:
    static HRESULT CountMessageCallback(const MessageRecord* record, void* context, DWORD* stop);
    HRESULT CountMessage(const MessageRecord& record, DWORD* stop);
    HRESULT CountContact(LPCWSTR name);
    HRESULT LoadDayLabels();
    HRESULT LoadHourLabels();
    void Reset();
    HRESULT FindTops();

    DateTime from_;
    DateTime to_;
    SmsStore store_;
    OwnedText topContact_;
    OwnedText topDay_;
    OwnedText topHour_;
    DWORD total_ = 0;
    DWORD topContactCount_ = 0;
    DWORD topDayCount_ = 0;
    DWORD topHourCount_ = 0;
    std::vector<StatisticsEntry> contacts_;
    // Index: day of week, 0 Sunday ... 6 Saturday.
    std::vector<StatisticsEntry> days_;
    // Index: hour of the day.
    std::vector<StatisticsEntry> hours_;
    SmsFolder folder_ = SmsFolder::Inbox;
};
