#pragma once

#include "foundation/core/Clonable.h"
#include "foundation/core/Source.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace lube
{

class PrettyLinePrinter;

/** The tokenizer engine under every scanner: token rules (regular expressions over 32-bit characters)
    are compiled into a nondeterministic state graph, which is run over a character source to recognise
    one token at a time. The longest match wins, ties go to the rule added first (every primary rule
    before every secondary rule), and only one character of look-back is kept: when every path dies two
    or more characters after the last accepting position, the rest of the input becomes one error token.
    Matching writes the states' marks, so one automaton serves one thread at a time; it has no lock. */
class Automaton
{
public:
    /** The token id of text that is skipped (white space); never returned by matchToken. Any thread. */
    static constexpr int32_t ignoredToken = std::numeric_limits<int32_t>::min();

    class State;
    using StateList = std::vector<State*>;
    using OpenExits = std::vector<State**>;

    /** A start state and the successor fields not yet set; compilation works on a stack of them. The
        compiling thread only. */
    struct Fragment
    {
        State* start = nullptr;
        OpenExits openExits;
    };

    /** What a rule's compile step works on: the state store and the fragment stack. The compiling thread
        only. */
    class Compilation
    {
    public:
        /** Creates a state of type S owned by the automaton's store. */
        template <typename S, typename... Args> S* makeState (Args&&... args)
        {
            auto state = std::make_unique<S> (std::forward<Args> (args)...);
            auto* raw = state.get();
            store.push_back (std::move (state));
            return raw;
        }

        /** Sets every open exit of the list to the given state. */
        static void connect (const OpenExits& exits, State* target);

        std::vector<std::unique_ptr<State>>& store;
        std::vector<Fragment> fragments;
    };

    //==============================================================================
    /** A token rule: a small tree of rule objects; composite rules own their operands. Built on one thread
        and then only read, by the thread that owns the automaton. */
    class Rule : public core::Clonable<Rule>
    {
    public:
        ~Rule() override = default;

        /** Adds the rule's states to the store and pushes one fragment. */
        virtual void compile (Compilation& compilation) const = 0;

        /** Writes the rule's text form, one line per item, indented by the printer's level. */
        virtual void print (PrettyLinePrinter& printer) const = 0;
    };

    /** Matches the empty text. Thread of the automaton. */
    class EmptyRule : public Rule
    {
    public:
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;
        void print (PrettyLinePrinter& printer) const override;

    private:
        JUCE_LEAK_DETECTOR (EmptyRule)
    };

    /** Matches exactly one character equal to the symbol. Thread of the automaton. */
    class SymbolMatchingRule : public Rule
    {
    public:
        explicit SymbolMatchingRule (int32_t symbolToMatch) : symbol (symbolToMatch) {}
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;
        void print (PrettyLinePrinter& printer) const override;

        int32_t symbol;

    private:
        JUCE_LEAK_DETECTOR (SymbolMatchingRule)
    };

    /** A rule over two owned operands, printed under its name. Thread of the automaton. */
    class BinaryRule : public Rule
    {
    public:
        BinaryRule (const char* ruleName, std::unique_ptr<Rule> leftRule, std::unique_ptr<Rule> rightRule);
        void print (PrettyLinePrinter& printer) const override;

        const char* name;
        std::unique_ptr<Rule> left;
        std::unique_ptr<Rule> right;
    };

    /** What left matches or what right matches; left has priority. Thread of the automaton. */
    class AlternationRule : public BinaryRule
    {
    public:
        AlternationRule (std::unique_ptr<Rule> leftRule, std::unique_ptr<Rule> rightRule);
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;

    private:
        JUCE_LEAK_DETECTOR (AlternationRule)
    };

    /** Left followed by right. Thread of the automaton. */
    class ConcatenationRule : public BinaryRule
    {
    public:
        ConcatenationRule (std::unique_ptr<Rule> leftRule, std::unique_ptr<Rule> rightRule);
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;

    private:
        JUCE_LEAK_DETECTOR (ConcatenationRule)
    };

    /** A rule over one owned operand, printed under its name. Thread of the automaton. */
    class UnaryRule : public Rule
    {
    public:
        UnaryRule (const char* ruleName, std::unique_ptr<Rule> operandRule);
        void print (PrettyLinePrinter& printer) const override;

        const char* name;
        std::unique_ptr<Rule> operand;
    };

    /** Zero or more repetitions of the operand; another repetition has priority over leaving. The operand
        must not begin (through the first branches of alternations) with another repetition. Thread of
        the automaton. */
    class RepetitionRule : public UnaryRule
    {
    public:
        explicit RepetitionRule (std::unique_ptr<Rule> operandRule);
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;

    private:
        JUCE_LEAK_DETECTOR (RepetitionRule)
    };

    /** The rule, then accepts with the token id. Thread of the automaton. */
    class TokenRule : public Rule
    {
    public:
        TokenRule (int32_t tokenId, std::unique_ptr<Rule> tokenRule);
        Rule* clone() const override;
        void compile (Compilation& compilation) const override;
        void print (PrettyLinePrinter& printer) const override;

        int32_t token;
        std::unique_ptr<Rule> rule;

    private:
        JUCE_LEAK_DETECTOR (TokenRule)
    };

    //==============================================================================
    /** A node of the compiled graph. The mark (-1 when unmarked) lists a state at most once per step.
        Owned by the automaton's store; the matching thread only. */
    class State
    {
    public:
        virtual ~State() = default;

        /** Adds the locations of successor fields not yet set. */
        virtual void collectOpenExits (OpenExits& exits);

        /** Unmarks this state and, where it was marked, the states after it. */
        virtual void resetMarks();

        /** True when the state consumes this character. */
        virtual bool accepts (wchar_t character) const;

        /** Lists the successors reached after consuming a character, at this step. */
        virtual void advance (StateList& list, int32_t step);

        /** True when the state accepts a token; its id goes to the argument. */
        virtual bool tokenOf (int32_t& token) const;

        /** Lists this state (or the states it leads to without consuming) at the end of the list. */
        virtual void addTo (StateList& list, int32_t step);

        /** Marks the successor with the step and lists it, unless it is already marked with the step. */
        static void forward (State* successor, StateList& list, int32_t step);

        int32_t mark = -1;

        // What advance lists on an unmarked graph, worked out once after compilation so that matching
        // walks a flat list instead of the forks (see Automaton::matchToken).
        StateList successors;
    };

    /** Leads to its successor without consuming; never listed itself. The matching thread only. */
    class EmptyState : public State
    {
    public:
        void collectOpenExits (OpenExits& exits) override;
        void resetMarks() override;
        void addTo (StateList& list, int32_t step) override;

        State* next = nullptr;

    private:
        JUCE_LEAK_DETECTOR (EmptyState)
    };

    /** Consumes one character equal to its symbol. The matching thread only. */
    class SymbolMatchingState : public State
    {
    public:
        explicit SymbolMatchingState (int32_t symbolToMatch) : symbol (symbolToMatch) {}
        void collectOpenExits (OpenExits& exits) override;
        void resetMarks() override;
        bool accepts (wchar_t character) const override;
        void advance (StateList& list, int32_t step) override;

        State* next = nullptr;
        int32_t symbol;

    private:
        JUCE_LEAK_DETECTOR (SymbolMatchingState)
    };

    /** Leads to two successors, first before second; never listed itself. The matching thread only. */
    class ForkingState : public State
    {
    public:
        ForkingState (State* firstState, State* secondState) : first (firstState), second (secondState) {}
        void collectOpenExits (OpenExits& exits) override;
        void resetMarks() override;
        void addTo (StateList& list, int32_t step) override;

        State* first;
        State* second;

    private:
        JUCE_LEAK_DETECTOR (ForkingState)
    };

    /** Accepts with its token id. The matching thread only. */
    class TokenState : public State
    {
    public:
        explicit TokenState (int32_t tokenId) : token (tokenId) {}
        bool tokenOf (int32_t& tokenOut) const override;

        int32_t token;

    private:
        JUCE_LEAK_DETECTOR (TokenState)
    };

    //==============================================================================
    /** An automaton without rules that returns these ids at the end of the input and on unrecognisable
        text. Any thread; then used by one thread at a time. */
    Automaton (int32_t endTokenId, int32_t errorTokenId);
    ~Automaton();

    /** Appends a primary rule accepting with the token id; takes ownership. Thread of the automaton. */
    void addTokenRule (int32_t token, std::unique_ptr<Rule> rule);

    /** Appends a secondary rule, which loses every tie against primary rules. Thread of the automaton. */
    void addSecondaryTokenRule (int32_t token, std::unique_ptr<Rule> rule);

    /** Appends a primary rule for skipped text. Thread of the automaton. */
    void addIgnoredRule (std::unique_ptr<Rule> rule);

    /** Deletes every rule and every compiled state. Thread of the automaton. */
    void clearRules();

    /** Builds the state graph when the rules changed since the last compilation. Thread of the automaton. */
    void compile();

    /** Recognises the next token of the source; text receives its characters. Thread of the automaton. */
    int32_t matchToken (core::Source<wchar_t>& source, std::vector<wchar_t>& text);

    /** matchToken over an array of characters. Thread of the automaton. */
    int32_t matchTokenInArray (const wchar_t* characters, int count, std::vector<wchar_t>& text);

    /** Scans count tokens and tells whether their ids equal the expected ones, in order; true for a count
        of 0 or less. Thread of the automaton. */
    bool checkTokens (core::Source<wchar_t>& source, const int32_t* expected, int count);

    /** checkTokens over an array of characters. Thread of the automaton. */
    bool checkTokens (const wchar_t* characters, int length, const int32_t* expected, int count);

    /** True when no rule has this token id. Thread of the automaton. */
    bool isTokenFree (int32_t token) const;

    /** Prints every primary rule, then every secondary rule, on the standard output, one space of
        indentation per level. Thread of the automaton. */
    void printRules() const;

    //==============================================================================
    // Rule construction; each returns a new rule the caller owns until it is handed to the automaton.
    // Any thread.
    static std::unique_ptr<Rule> empty();
    static std::unique_ptr<Rule> symbol (int32_t character);
    static std::unique_ptr<Rule> alternation (std::unique_ptr<Rule> a, std::unique_ptr<Rule> b);
    static std::unique_ptr<Rule> concatenation (std::unique_ptr<Rule> a, std::unique_ptr<Rule> b);
    static std::unique_ptr<Rule> repetition (std::unique_ptr<Rule> a);
    static std::unique_ptr<Rule> optional (std::unique_ptr<Rule> a);

    /** The bytes of an ASCII text in sequence (each byte a symbol of its signed value). */
    static std::unique_ptr<Rule> literal (const char* text);

    /** Any one byte of an ASCII text. */
    static std::unique_ptr<Rule> anyOf (const char* text);

    /** Any character from first to last; last must be above first. */
    static std::unique_ptr<Rule> characterRange (int32_t first, int32_t last);

    /** Any character from 0 to 255 except c; characters above 255 never match. */
    static std::unique_ptr<Rule> anyBut (int32_t c);

    /** Any character from 0 to 255 except a and b (which differ); characters above 255 never match. */
    static std::unique_ptr<Rule> anyBut (int32_t a, int32_t b);

    /** A quoted text in which the escape character must precede a quote or another escape character. */
    static std::unique_ptr<Rule> delimitedString (int32_t quote, int32_t escape);

    static std::unique_ptr<Rule> letter();
    static std::unique_ptr<Rule> digit();
    static std::unique_ptr<Rule> letterOrDigit();

private:
    void deleteStates();
    void computeSuccessors();
    int32_t takeMark();
    static void listSuccessors (const State& state, StateList& list, int32_t mark);

    State* start = nullptr;
    int32_t errorToken;
    int32_t endToken;
    std::vector<std::unique_ptr<TokenRule>> primaryRules;
    std::vector<std::unique_ptr<TokenRule>> secondaryRules;
    std::vector<std::unique_ptr<State>> states;
    bool compiled = false;

    // What the start state lists on an unmarked graph, and the lists its first step leads to for the
    // characters 0 to 255, worked out once after compilation.
    StateList startSuccessors;
    std::vector<StateList> firstSteps;

    // Marks are never reused: every step takes the next number, so no mark of an earlier step or scan
    // is mistaken for the current one, and marks need no resetting between scans.
    int32_t nextMark = 0;

    // The live lists of the running match, kept to avoid allocating per token.
    StateList current, nextList, previous;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Automaton)
};

} // namespace lube
