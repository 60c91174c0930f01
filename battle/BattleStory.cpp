/*
 * Turns a chronicle's flat list of events into lines of text. Tell walks the list with one index
 * and passes it by reference to Teller::Entry, which writes one line and moves the index past the
 * events it used: a single one for most kinds, a run of them for a splash strike or a cast with
 * its effects. An empty text means there is nothing to tell, and Tell drops it. The order of
 * events matters: effects must directly follow their cast, and the blows of one splash each other.
 */
#include "battle/BattleStory.h"

#include <fmt/format.h>

#include "battle/CastText.h"

namespace BattleStory {

namespace {

using Event = BattleChronicle::Event;
using Kind = BattleChronicle::Kind;
using Who = BattleChronicle::Who;

constexpr const char* PlayerColor = "#9ad1ff";
constexpr const char* EnemyColor = "#ff9d8a";
// Larger than the size of a real list, so CastText::Names writes out each name instead of a count
// such as "5 units".
constexpr std::size_t EveryName = static_cast<std::size_t>(-1);

// A Who holds a template and a side, not one particular unit, so two units of the same template on
// the same side compare equal.
bool SameUnit(const Who& a, const Who& b) { return a.unit == b.unit && a.player == b.player; }

// What a cast's pop-up said beside it: the changes, copies and hand-outs that follow its event.
bool FollowsCast(Kind kind) { return kind == Kind::Change || kind == Kind::CopyHealth || kind == Kind::GiveBooster; }

// Keeps only the style between calls; the place in the story is the caller's index. Blows, Cast
// and Entry move that index, while the other methods only read what they are given.
class Teller {
public:
    explicit Teller(Style style) : style_(style) {}

    std::string Name(const Who& who) const {
        const std::string picture = who.unit ? who.unit->sprite : std::string();
        const std::string name = who.unit ? who.unit->name : std::string("?");
        const std::string shown = picture.empty() ? name : picture + " " + name;
        // The rich form tells the sides apart by colour, so only the plain form needs the word
        // "enemy".
        if (style_ == Style::Rich)
            return fmt::format("<color={}>{}</color>", who.player ? PlayerColor : EnemyColor, shown);
        return who.player ? shown : "enemy " + shown;
    }

    std::string Booster(const BoosterTemplate* booster) const {
        if (!booster) return "?";
        return booster->sprite.empty() ? booster->name : booster->sprite + " " + booster->name;
    }

    // Blows of one splash strike are one entry: they follow each other with the same striker.
    std::string Blows(const std::vector<Event>& events, std::size_t& i) const {
        const Event& first = events[i];
        if (!first.splash) {
            ++i;
            return Blow(first);
        }
        std::vector<std::string> victims;
        std::size_t j = i;
        // The first event matches itself, so j ends at least one past i. The amount has to match
        // because the line gives one figure for all victims. A fall noted between two blows also
        // ends the run: blows on A and B, the fall of B, then a blow on C give one line for A and
        // B, one for the fall and a new one for C.
        for (; j < events.size() && events[j].kind == Kind::Blow && events[j].splash && SameUnit(events[j].actor, first.actor) &&
               events[j].turn == first.turn && events[j].health == first.health;
             ++j)
            victims.push_back(Name(events[j].target));
        i = j;
        return fmt::format("{} hits {} with its splash: {} each", Name(first.actor), CastText::Names(victims, EveryName),
                           CastText::Amounts(first.health, 0));
    }

    std::string Blow(const Event& blow) const {
        // Armour can bring a blow down to 0, for which Amounts would return an empty text.
        if (blow.health == 0) return fmt::format("{} hits {} but deals no damage", Name(blow.actor), Name(blow.target));
        std::string text = fmt::format("{} hits {}: {}", Name(blow.actor), Name(blow.target), CastText::Amounts(blow.health, 0));
        // A remainder of 0 or less is not mentioned; a fall has an entry of its own.
        if (blow.value > 0) text += fmt::format(", {} left", blow.value);
        return text;
    }

    // The cast at `i` with what follows it; empty when its summons say it on their own.
    std::string Cast(const std::vector<Event>& events, std::size_t& i) const {
        const Event& cast = events[i];
        std::size_t j = i + 1;
        while (j < events.size() && FollowsCast(events[j].kind)) ++j;
        // The effects run from i + 1 up to, but not including, j. With the cast at 4 and changes
        // at 5 and 6, j stops at 7 and two effects are copied.
        const std::vector<Event> effects(events.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                         events.begin() + static_cast<std::ptrdiff_t>(j));
        // Moved before the switch because its cases return directly. From here on events[i] is the
        // first event after the effects, which the summoning cases look at.
        i = j;

        const std::string caster =
            cast.booster ? fmt::format("{}'s {}", Name(cast.actor), Booster(cast.booster)) : Name(cast.actor);
        const Skill& skill = *cast.skill;
        switch (skill.type) {
            case Skill::Type::Affect:
            case Skill::Type::MultiplyAffect:
            case Skill::Type::MultiplySelfAffect: {
                // No effects means the cast had no targets. Effects that are all 0 are a different
                // case: Grouped drops them, and the empty result is told below as changing
                // nothing.
                if (effects.empty()) return caster + " finds no one to cast on";
                std::vector<CastText::Change> changes;
                for (const Event& e : effects) changes.push_back({Name(e.target), e.health, e.damage});
                const auto groups = CastText::Grouped(changes);
                if (groups.empty()) return caster + " casts but changes nothing";
                std::string text = caster + " gives ";
                // Targets with equal changes share one part: Archer and Rat at +2 health and Bard
                // at +1 damage give "Archer and Rat +2 ❤️; Bard +1 ⚔️".
                for (std::size_t g = 0; g < groups.size(); ++g) {
                    if (g > 0) text += "; ";
                    text += CastText::Names(groups[g].targets, EveryName) + " " +
                            CastText::Amounts(groups[g].health, groups[g].damage);
                }
                return text;
            }
            case Skill::Type::CopyHealth:
                if (effects.empty()) return caster + " finds no one to take \u2764\ufe0f from";
                // The caster takes the health of each target in turn, so the last one decides what
                // it ends up with.
                return fmt::format("{} takes the \u2764\ufe0f of {}: {}", caster, Name(effects.back().target),
                                   effects.back().value);
            case Skill::Type::GiveBooster: {
                if (effects.empty()) return caster + " finds no one to give a booster to";
                std::vector<std::string> names;
                for (const Event& e : effects) names.push_back(Name(e.target));
                return fmt::format("{} gives {} to {}", caster, Booster(effects.front().booster),
                                   CastText::Names(names, EveryName));
            }
            case Skill::Type::SpawnData:
            case Skill::Type::SpawnTier:
                // A summon or a full line tells the cast by itself, so the cast stays silent.
                // Comparing the actors keeps a summon by a different kind of unit from hiding a
                // cast that found nothing. The size check covers a cast that is the last event.
                if (i < events.size() && (events[i].kind == Kind::Summon || events[i].kind == Kind::NoRoom) &&
                    SameUnit(events[i].actor, cast.actor))
                    return {};
                return caster + " finds nothing to summon";
            default:
                return skill.description.empty() ? caster + " casts" : fmt::format("{}: {}", caster, skill.description);
        }
    }

    static std::string End(const Event& end) {
        using Reason = BattleChronicle::EndReason;
        switch (end.reason) {
            case Reason::Unchanged: return fmt::format("\U0001f91d Draw: nothing changed for {} turns", end.value);
            case Reason::GoneRound:
                return fmt::format("\U0001f91d Draw: the battle went round the same turns for {} turns", end.value);
            case Reason::TurnLimit: return fmt::format("\U0001f91d Draw: the battle reached its limit of {} turns", end.value);
            // Only a draw is explained by the unsettled skills; with a winner, the result below is
            // told as it is for an emptied line.
            case Reason::Unsettled:
                if (end.result == BattleChronicle::Result::Draw)
                    return "\U0001f91d Draw: the skills kept answering one another without end";
                break;
            case Reason::LineEmpty: break;
        }
        switch (end.result) {
            case BattleChronicle::Result::Win: return "\U0001f3c6 Victory: no enemy is left standing";
            case BattleChronicle::Result::Defeat: return "\U0001f494 Defeat: none of your units is left standing";
            case BattleChronicle::Result::Draw: break;
        }
        return "\U0001f91d Draw: no unit is left standing on either side";
    }

    // Blows and Cast move `i` themselves, since they may use several events; the other kinds use
    // exactly one. Each path has to move it, or Tell would stay on the same event for ever.
    std::string Entry(const std::vector<Event>& events, std::size_t& i) const {
        const Event& e = events[i];
        switch (e.kind) {
            case Kind::Blow: return Blows(events, i);
            case Kind::Cast: return Cast(events, i);
            default: break;
        }
        ++i;
        switch (e.kind) {
            case Kind::Summon:
                return fmt::format("{} summons {} with {} \u2764\ufe0f {} \u2694\ufe0f", Name(e.actor), Name(e.target), e.value,
                                   e.damage);
            case Kind::NoRoom: return fmt::format("{} summons no {}: the line is full", Name(e.actor), Name(e.target));
            case Kind::Fall: return fmt::format("\U0001f480 {} falls", Name(e.actor));
            case Kind::ExtraLife:
                return fmt::format("{} comes back with {} \u2764\ufe0f, its {} used up", Name(e.actor), e.value, Booster(e.booster));
            case Kind::End: return End(e);
            default: return {};  // a cast's effect without its cast
        }
    }

private:
    Style style_;
};

}  // namespace

std::vector<Entry> Tell(const std::vector<BattleChronicle::Event>& events, Style style) {
    const Teller teller(style);
    std::vector<Entry> story;
    // Below turn 0, the start of battle, so that the first event already opens a heading.
    int turn = -1;
    for (std::size_t i = 0; i < events.size();) {
        // The heading goes in before the text is known, so a turn whose events all give empty
        // texts still shows its heading.
        if (events[i].turn != turn) {
            turn = events[i].turn;
            story.push_back({true, turn == 0 ? std::string("Start of battle") : fmt::format("Turn {}", turn)});
        }
        std::string text = teller.Entry(events, i);
        if (!text.empty()) story.push_back({false, std::move(text)});
    }
    return story;
}

}  // namespace BattleStory
