/*
 * Splits text into tokens with a state machine built from trees of rules. The rules compile
 * themselves into fragments of linked states on a stack, compile joins these under forks, and
 * computeSuccessors flattens the links so that matching meets only symbol and token states.
 * matchToken follows the live states side by side, one character at a time, and reports the token
 * reached just before they run out. Changing the rules marks the machine stale, and the next
 * matchToken rebuilds it. Matching writes to marks and lists kept in the object, so one Automaton
 * cannot match on two threads at once.
 */
#include "foundation/lube/Automaton.h"

#include "foundation/core/IteratorRangeSource.h"
#include "foundation/lube/PrettyLinePrinter.h"
#include "foundation/lube/StandardOutputLineWriter.h"

namespace lube
{

// Exits are addresses of pointers that still lead nowhere; writing the target through them links
// the states directly.
void Automaton::Compilation::connect (const OpenExits& exits, State* target)
{
    for (auto* exit : exits)
        *exit = target;
}

//==============================================================================
Automaton::Rule* Automaton::EmptyRule::clone() const
{
    return new EmptyRule();
}

// A rule's compile leaves exactly one more fragment on the stack than it found; the rules with
// operands depend on that.
void Automaton::EmptyRule::compile (Compilation& compilation) const
{
    auto* state = compilation.makeState<EmptyState>();
    compilation.fragments.push_back ({state, {&state->next}});
}

void Automaton::EmptyRule::print (PrettyLinePrinter& printer) const
{
    printer.printLine ("EmptyRule");
}

Automaton::Rule* Automaton::SymbolMatchingRule::clone() const
{
    return new SymbolMatchingRule (symbol);
}

void Automaton::SymbolMatchingRule::compile (Compilation& compilation) const
{
    auto* state = compilation.makeState<SymbolMatchingState> (symbol);
    compilation.fragments.push_back ({state, {&state->next}});
}

void Automaton::SymbolMatchingRule::print (PrettyLinePrinter& printer) const
{
    printer.printLine ("SymbolMatchingRule(" + juce::String::charToString ((juce::juce_wchar)symbol) + ")");
}

Automaton::BinaryRule::BinaryRule (const char* ruleName, std::unique_ptr<Rule> leftRule,
                                   std::unique_ptr<Rule> rightRule)
    : name (ruleName), left (std::move (leftRule)), right (std::move (rightRule))
{
}

void Automaton::BinaryRule::print (PrettyLinePrinter& printer) const
{
    printer.printLine (juce::String (name) + "(");
    {
        PrettyLinePrinter::Indentation inner (printer);
        left->print (printer);
        printer.printLine (",");
        right->print (printer);
    }
    printer.printLine (")");
}

Automaton::AlternationRule::AlternationRule (std::unique_ptr<Rule> leftRule, std::unique_ptr<Rule> rightRule)
    : BinaryRule ("AlternationRule", std::move (leftRule), std::move (rightRule))
{
}

// clone gives a raw pointer that the caller owns, so the copies of the operands go straight into
// unique_ptrs.
Automaton::Rule* Automaton::AlternationRule::clone() const
{
    return new AlternationRule (std::unique_ptr<Rule> (left->clone()),
                                std::unique_ptr<Rule> (right->clone()));
}

void Automaton::AlternationRule::compile (Compilation& compilation) const
{
    left->compile (compilation);
    right->compile (compilation);
    // The right operand was compiled last and lies on top. It must be moved off before back()
    // names the left fragment, which is then turned into the result in place.
    auto rightFragment = std::move (compilation.fragments.back());
    compilation.fragments.pop_back();
    auto& leftFragment = compilation.fragments.back();
    leftFragment.start = compilation.makeState<ForkingState> (leftFragment.start, rightFragment.start);
    leftFragment.openExits.insert (leftFragment.openExits.end(), rightFragment.openExits.begin(),
                                   rightFragment.openExits.end());
}

Automaton::ConcatenationRule::ConcatenationRule (std::unique_ptr<Rule> leftRule,
                                                 std::unique_ptr<Rule> rightRule)
    : BinaryRule ("ConcatenationRule", std::move (leftRule), std::move (rightRule))
{
}

Automaton::Rule* Automaton::ConcatenationRule::clone() const
{
    return new ConcatenationRule (std::unique_ptr<Rule> (left->clone()),
                                  std::unique_ptr<Rule> (right->clone()));
}

void Automaton::ConcatenationRule::compile (Compilation& compilation) const
{
    left->compile (compilation);
    right->compile (compilation);
    auto rightFragment = std::move (compilation.fragments.back());
    compilation.fragments.pop_back();
    auto& leftFragment = compilation.fragments.back();
    // The left ends run into the right start. The result keeps the left start and takes the right
    // exits, so for a then b only b's next is still open.
    Compilation::connect (leftFragment.openExits, rightFragment.start);
    leftFragment.openExits = std::move (rightFragment.openExits);
}

Automaton::UnaryRule::UnaryRule (const char* ruleName, std::unique_ptr<Rule> operandRule)
    : name (ruleName), operand (std::move (operandRule))
{
}

void Automaton::UnaryRule::print (PrettyLinePrinter& printer) const
{
    printer.printLine (juce::String (name) + "(");
    {
        PrettyLinePrinter::Indentation inner (printer);
        operand->print (printer);
    }
    printer.printLine (")");
}

Automaton::RepetitionRule::RepetitionRule (std::unique_ptr<Rule> operandRule)
    : UnaryRule ("RepetitionRule", std::move (operandRule))
{
}

Automaton::Rule* Automaton::RepetitionRule::clone() const
{
    return new RepetitionRule (std::unique_ptr<Rule> (operand->clone()));
}

void Automaton::RepetitionRule::compile (Compilation& compilation) const
{
    operand->compile (compilation);
    auto& fragment = compilation.fragments.back();
    // The fork either enters the operand or leaves, and the operand's exits lead back to it,
    // giving zero or more passes.
    auto* fork = compilation.makeState<ForkingState> (fragment.start, nullptr);
    Compilation::connect (fragment.openExits, fork);
    fragment.start = fork;
    fragment.openExits.clear();
    // With the single symbol a as operand, a's next already points to the fork and adds nothing,
    // so the fork's empty second branch is the one open exit.
    fork->collectOpenExits (fragment.openExits);
}

Automaton::TokenRule::TokenRule (int32_t tokenId, std::unique_ptr<Rule> tokenRule)
    : token (tokenId), rule (std::move (tokenRule))
{
}

Automaton::Rule* Automaton::TokenRule::clone() const
{
    return new TokenRule (token, rule != nullptr ? std::unique_ptr<Rule> (rule->clone()) : nullptr);
}

void Automaton::TokenRule::compile (Compilation& compilation) const
{
    // The rule must not be null here; Automaton::compile skips token rules without one.
    rule->compile (compilation);
    auto& fragment = compilation.fragments.back();
    Compilation::connect (fragment.openExits, compilation.makeState<TokenState> (token));
    fragment.openExits.clear();
}

void Automaton::TokenRule::print (PrettyLinePrinter& printer) const
{
    if (rule == nullptr)
        return;

    printer.printLine ("TokenRule(");
    {
        PrettyLinePrinter::Indentation inner (printer);
        printer.printLine (juce::String (token) + ",");
        rule->print (printer);
    }
    printer.printLine (")");
}

//==============================================================================
void Automaton::State::collectOpenExits (OpenExits&) {}

void Automaton::State::resetMarks()
{
    // -1 stands for no mark, as takeMark gives only 0 and above.
    mark = -1;
}

bool Automaton::State::accepts (wchar_t) const
{
    return false;
}

void Automaton::State::advance (StateList&, int32_t) {}

bool Automaton::State::tokenOf (int32_t&) const
{
    return false;
}

// By default a state lists itself. Empty and forking states override this to pass on to what
// follows them, so they never appear in a list.
void Automaton::State::addTo (StateList& list, int32_t)
{
    list.push_back (this);
}

void Automaton::State::forward (State* successor, StateList& list, int32_t step)
{
    if (successor != nullptr && successor->mark != step)
    {
        // Marked before going on, so that a loop of empty links ends here and a state reached
        // along two paths is listed once.
        successor->mark = step;
        successor->addTo (list, step);
    }
}

void Automaton::EmptyState::collectOpenExits (OpenExits& exits)
{
    if (next == nullptr)
        exits.push_back (&next);
}

void Automaton::EmptyState::resetMarks()
{
    // A state already at -1 ends the walk, which keeps it from circling in a repetition.
    if (mark != -1)
    {
        mark = -1;
        if (next != nullptr)
            next->resetMarks();
    }
}

void Automaton::EmptyState::addTo (StateList& list, int32_t step)
{
    forward (next, list, step);
}

void Automaton::SymbolMatchingState::collectOpenExits (OpenExits& exits)
{
    if (next == nullptr)
        exits.push_back (&next);
}

void Automaton::SymbolMatchingState::resetMarks()
{
    if (mark != -1)
    {
        mark = -1;
        if (next != nullptr)
            next->resetMarks();
    }
}

bool Automaton::SymbolMatchingState::accepts (wchar_t character) const
{
    return (int32_t)character == symbol;
}

void Automaton::SymbolMatchingState::advance (StateList& list, int32_t step)
{
    forward (next, list, step);
}

void Automaton::ForkingState::collectOpenExits (OpenExits& exits)
{
    if (first != nullptr)
        first->collectOpenExits (exits);
    else
        exits.push_back (&first);

    if (second != nullptr)
        second->collectOpenExits (exits);
    else
        exits.push_back (&second);
}

void Automaton::ForkingState::resetMarks()
{
    if (mark == -1)
        return;

    mark = -1;
    if (first != nullptr)
        first->resetMarks();
    if (second != nullptr)
        second->resetMarks();
}

void Automaton::ForkingState::addTo (StateList& list, int32_t step)
{
    // The order matters: what the first branch reaches is listed before what only the second
    // reaches, and matchToken takes the first token state in a list.
    forward (first, list, step);
    forward (second, list, step);
}

bool Automaton::TokenState::tokenOf (int32_t& tokenOut) const
{
    tokenOut = token;
    return true;
}

//==============================================================================
Automaton::Automaton (int32_t endTokenId, int32_t errorTokenId)
    : errorToken (errorTokenId), endToken (endTokenId)
{
    states.reserve (2048);
}

Automaton::~Automaton()
{
    deleteStates();
}

void Automaton::addTokenRule (int32_t token, std::unique_ptr<Rule> rule)
{
    jassert (rule != nullptr);
    primaryRules.push_back (std::make_unique<TokenRule> (token, std::move (rule)));
    compiled = false;
    start = nullptr;
}

void Automaton::addSecondaryTokenRule (int32_t token, std::unique_ptr<Rule> rule)
{
    jassert (rule != nullptr);
    secondaryRules.push_back (std::make_unique<TokenRule> (token, std::move (rule)));
    compiled = false;
    start = nullptr;
}

void Automaton::addIgnoredRule (std::unique_ptr<Rule> rule)
{
    addTokenRule (ignoredToken, std::move (rule));
}

void Automaton::clearRules()
{
    primaryRules.clear();
    secondaryRules.clear();
    deleteStates();
    compiled = false;
    start = nullptr;
}

void Automaton::deleteStates()
{
    // The lists hold plain pointers to the states, so they are emptied first. The mark counter may
    // restart because no marked state survives.
    current.clear();
    nextList.clear();
    previous.clear();
    startSuccessors.clear();
    firstSteps.clear();
    states.clear();
    nextMark = 0;
}

void Automaton::compile()
{
    if (compiled)
        return;

    deleteStates();
    start = nullptr;

    Compilation compilation{states, {}};
    for (auto* rules : {&primaryRules, &secondaryRules})
        for (auto& rule : *rules)
            if (rule->rule != nullptr)
                rule->compile (compilation);

    auto& fragments = compilation.fragments;
    // Joined from the back: fragments f1, f2, f3 become fork(f1, fork(f2, f3)). Depth-first order
    // therefore follows the order of the rules, primary before secondary, and when two rules match
    // the same text the earlier one wins.
    while (fragments.size() > 1)
    {
        auto* secondStart = fragments.back().start;
        fragments.pop_back();
        auto& last = fragments.back();
        last.start = compilation.makeState<ForkingState> (last.start, secondStart);
    }

    if (!fragments.empty())
        start = fragments.back().start;

    compiled = true;
    computeSuccessors();
}

void Automaton::computeSuccessors()
{
    if (start == nullptr)
        return;

    start->mark = takeMark();
    start->addTo (startSuccessors, start->mark);

    // The empty links are followed once here, so that matching need not do it for each character.
    // Token states get no successors, since nothing comes after them.
    for (auto& state : states)
        state->advance (state->successors, takeMark());

    // The first step of a token depends on nothing but the character, so its result is prepared
    // for 0 to 255. One mark per character keeps a state from being listed twice.
    firstSteps.resize (256);
    for (int32_t c = 0; c < 256; ++c)
    {
        const auto step = takeMark();
        for (auto* state : startSuccessors)
            if (state->accepts ((wchar_t)c))
                listSuccessors (*state, firstSteps[(size_t)c], step);
    }
}

int32_t Automaton::takeMark()
{
    // Before the counter would overflow, the marks go back to -1 and counting restarts. Without
    // the reset, an old mark could equal a new one and its state would be left out as already
    // listed.
    if (nextMark == std::numeric_limits<int32_t>::max())
    {
        for (auto& state : states)
            state->resetMarks();
        nextMark = 0;
    }

    return nextMark++;
}

// Lists the flattened successors that carry no mark of this step yet, in their depth-first order. A state
// marked with this step already had everything after it listed, so skipping just the marked entries
// lists the same states in the same order as forwarding through the forks would.
void Automaton::listSuccessors (const State& state, StateList& list, int32_t mark)
{
    for (auto* successor : state.successors)
    {
        if (successor->mark != mark)
        {
            successor->mark = mark;
            list.push_back (successor);
        }
    }
}

int32_t Automaton::matchToken (core::Source<wchar_t>& source, std::vector<wchar_t>& text)
{
    compile();
    text.clear();

    if (start == nullptr)
        return errorToken;

    // These characters belong to the source, so one read too far in this call is there for the
    // next call on the same source.
    auto& pushedBack = source.pushedBack;
    if (pushedBack.empty() && !source.hasMore())
        return endToken;

    // The start list is never copied: the first step of a token reads it, or its precomputed result.
    bool atStart = true;
    current.clear();
    previous.clear();

    for (;;)
    {
        wchar_t c;
        if (!pushedBack.empty())
        {
            c = pushedBack.back();
            pushedBack.pop_back();
        }
        else if (source.hasMore())
        {
            c = source.next();
        }
        else
        {
            break;
        }

        nextList.clear();
        if (atStart && c >= 0 && c < 256)
        {
            nextList = firstSteps[(size_t)c];
        }
        else if (const auto& live = atStart ? startSuccessors : current; !live.empty())
        {
            const auto step = takeMark();
            for (auto* state : live)
                if (state->accepts (c))
                    listSuccessors (*state, nextList, step);
        }

        // After the first step the previous list is the start list, which is never searched for a token:
        // a token of one character ends only when the second one arrives.
        atStart = false;
        // The swaps rotate three buffers: previous gets the list from before c, current the list
        // after it, and nextList the oldest, which is cleared on the next pass.
        std::swap (previous, current);
        std::swap (current, nextList);
        text.push_back (c);

        if (!current.empty() || text.size() == 1)
            continue;

        // Take a rule for "ab" and the input "ab+": after b the list holds the token state, '+'
        // empties it, and the search in previous finds the token. '+' goes back to the source and
        // text is "ab".
        int32_t token = 0;
        bool found = false;
        for (auto* state : previous)
            if ((found = state->tokenOf (token)))
                break;

        // Only the list one character back is searched. If it holds no token, no state is left to
        // go on from, so the rest of the source is read into text and the result is errorToken.
        if (!found)
            continue;

        // Every path died on c: the token ended one character earlier, so c is read again next time.
        pushedBack.push_back (c);
        text.pop_back();

        if (token != ignoredToken)
            return token;

        // Skipped text: start over as at the beginning of a token.
        text.clear();
        previous.clear();
        current.clear();
        atStart = true;
    }

    // The source ended with no character left to close the token. For the same rule, "ab" is
    // complete and gives its token, while "a" gives errorToken. Ignored text at the end counts as
    // the end.
    for (auto* state : atStart ? startSuccessors : current)
    {
        int32_t token = 0;
        if (state->tokenOf (token))
            return token == ignoredToken ? endToken : token;
    }

    return errorToken;
}

int32_t Automaton::matchTokenInArray (const wchar_t* characters, int count, std::vector<wchar_t>& text)
{
    // The source is local, so a character pushed back goes away with it and the next call starts
    // from the pointer it is given. A negative count is taken as no characters.
    core::IteratorRangeSource<const wchar_t*> source (characters, characters + juce::jmax (0, count));
    return matchToken (source, text);
}

bool Automaton::checkTokens (core::Source<wchar_t>& source, const int32_t* expected, int count)
{
    std::vector<wchar_t> text;
    // Stops at the first difference. Text left over after the last expected token is not looked
    // at, so a caller who wants the source used up puts the end token last.
    for (int i = 0; i < count; ++i)
        if (matchToken (source, text) != expected[i])
            return false;

    return true;
}

bool Automaton::checkTokens (const wchar_t* characters, int length, const int32_t* expected, int count)
{
    core::IteratorRangeSource<const wchar_t*> source (characters, characters + juce::jmax (0, length));
    return checkTokens (source, expected, count);
}

bool Automaton::isTokenFree (int32_t token) const
{
    for (auto* rules : {&primaryRules, &secondaryRules})
        for (auto& rule : *rules)
            if (rule->token == token)
                return false;

    return true;
}

void Automaton::printRules() const
{
    StandardOutputLineWriter output;
    PrettyLinePrinter printer (output, " ", 1, 0);

    for (auto* rules : {&primaryRules, &secondaryRules})
        for (auto& rule : *rules)
            rule->print (printer);
}

//==============================================================================
std::unique_ptr<Automaton::Rule> Automaton::empty()
{
    return std::make_unique<EmptyRule>();
}

std::unique_ptr<Automaton::Rule> Automaton::symbol (int32_t character)
{
    return std::make_unique<SymbolMatchingRule> (character);
}

std::unique_ptr<Automaton::Rule> Automaton::alternation (std::unique_ptr<Rule> a, std::unique_ptr<Rule> b)
{
    return std::make_unique<AlternationRule> (std::move (a), std::move (b));
}

std::unique_ptr<Automaton::Rule> Automaton::concatenation (std::unique_ptr<Rule> a, std::unique_ptr<Rule> b)
{
    return std::make_unique<ConcatenationRule> (std::move (a), std::move (b));
}

std::unique_ptr<Automaton::Rule> Automaton::repetition (std::unique_ptr<Rule> a)
{
    return std::make_unique<RepetitionRule> (std::move (a));
}

std::unique_ptr<Automaton::Rule> Automaton::optional (std::unique_ptr<Rule> a)
{
    return alternation (std::move (a), empty());
}

namespace
{
    // Right-nested chains: f(s[0], f(s[1], ... s[n-1])), built from the end so that no recursion is needed.
    template <typename Combine>
    std::unique_ptr<Automaton::Rule> automatonRuleChain (const std::vector<int32_t>& symbols, Combine combine)
    {
        // An empty list trips the assertion in debug builds and otherwise gives a rule that
        // matches without reading a character.
        jassert (!symbols.empty());
        if (symbols.empty())
            return Automaton::empty();

        auto rule = Automaton::symbol (symbols.back());
        // For a, b, c it starts with c, then makes f(b, c) and f(a, f(b, c)). With one symbol the
        // test 0 > 0 ends the loop at once.
        for (auto i = symbols.size() - 1; i-- > 0;)
            rule = combine (Automaton::symbol (symbols[i]), std::move (rule));

        return rule;
    }

    std::vector<int32_t> automatonSignedBytes (const char* text)
    {
        std::vector<int32_t> symbols;
        // Bytes pass through signed char, so 0xC3 becomes -61 and not 195. Null text gives no
        // symbols.
        for (auto* p = text; p != nullptr && *p != 0; ++p)
            symbols.push_back ((int32_t)(signed char)*p);

        return symbols;
    }
} // namespace

std::unique_ptr<Automaton::Rule> Automaton::literal (const char* text)
{
    return automatonRuleChain (automatonSignedBytes (text), &Automaton::concatenation);
}

std::unique_ptr<Automaton::Rule> Automaton::anyOf (const char* text)
{
    return automatonRuleChain (automatonSignedBytes (text), &Automaton::alternation);
}

std::unique_ptr<Automaton::Rule> Automaton::characterRange (int32_t first, int32_t last)
{
    jassert (last > first);
    std::vector<int32_t> symbols;
    for (auto c = first; c <= last; ++c)
        symbols.push_back (c);

    if (symbols.empty())
        symbols.push_back (first);

    return automatonRuleChain (symbols, &Automaton::alternation);
}

std::unique_ptr<Automaton::Rule> Automaton::anyBut (int32_t c)
{
    return alternation (characterRange (0, c - 1), characterRange (c + 1, 255));
}

std::unique_ptr<Automaton::Rule> Automaton::anyBut (int32_t a, int32_t b)
{
    jassert (a != b);
    auto low = juce::jmin (a, b);
    auto high = juce::jmax (a, b);

    // Neighbours have no gap between them. For 5 and 6 the middle range would run from 6 to 5, and
    // characterRange would fall back on 6, one of the excluded characters.
    if (high == low + 1)
        return alternation (characterRange (0, low - 1), characterRange (high + 1, 255));

    // For 34 and 92 the ranges are 0 to 33, 35 to 91 and 93 to 255. Negative characters and those
    // above 255 are not matched.
    return alternation (alternation (characterRange (0, low - 1), characterRange (low + 1, high - 1)),
                        characterRange (high + 1, 255));
}

std::unique_ptr<Automaton::Rule> Automaton::delimitedString (int32_t quote, int32_t escape)
{
    auto escaped = alternation (concatenation (symbol (escape), symbol (quote)),
                                concatenation (symbol (escape), symbol (escape)));
    auto body = repetition (alternation (anyBut (escape, quote), std::move (escaped)));
    return concatenation (symbol (quote), concatenation (std::move (body), symbol (quote)));
}

std::unique_ptr<Automaton::Rule> Automaton::letter()
{
    return alternation (characterRange ('a', 'z'), characterRange ('A', 'Z'));
}

std::unique_ptr<Automaton::Rule> Automaton::digit()
{
    return characterRange ('0', '9');
}

std::unique_ptr<Automaton::Rule> Automaton::letterOrDigit()
{
    return alternation (letter(), digit());
}

} // namespace lube
