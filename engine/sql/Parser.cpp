/*
 * Turns one SQL text into a Statement tree (a SELECT chain with UNIONs and ORDER BY, an UPDATE ...
 * SET, or a DELETE FROM) by recursive descent over a token vector built once in the constructor.
 * peek, take, accept and expect move a single cursor, and fail throws an SqlSyntax Error naming
 * the token under that cursor. Expressions descend by precedence: OR, AND, NOT, comparison (with
 * IS NULL, IN, LIKE, BETWEEN), additive, multiplicative, sign, primary. Two limits bound
 * recursion: Nested counts the parser's own recursive entries, and deeper records each operator
 * node's tree depth. parse builds a fresh Parser per call, so nothing carries over between
 * statements.
 */
#include "Parser.h"

#include "../Error.h"
#include "Lexer.h"

#include <cstdlib>

namespace xb::sql {

namespace {

// Words that a bare identifier may not be used as when a column name, table name, alias or
// function name is expected.
const char* const kReserved[] = {"SELECT", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "UNION", "ALL",
                                 "AND", "OR", "NOT", "AS", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER",
                                 "ASC", "DESC", "IN", "IS", "NULL", "LIKE", "BETWEEN", "SET", "DISTINCT",
                                 "UPDATE", "DELETE"};

// Nesting the parser follows by recursion (parentheses, NOT, signs, subqueries), and the depth of
// an operator tree the binder and evaluation walk by recursion: bounded well inside the stack.
constexpr int kMaxNesting = 200;
// Checked against Expr::depth by deeper, not against the call stack, so long flat chains such as
// a+b+c+... are bounded too.
constexpr int kMaxDepth = 1000;

// Only plain identifiers can be reserved; a quoted identifier never is, so it can name a column or
// table spelled like a keyword.
bool reserved(const Token& t) {
    if (t.kind != TokenKind::Identifier) return false;
    for (const char* k : kReserved)
        if (t.is(k)) return true;
    return false;
}

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(tokenize(text)) {}

    // The input must hold exactly one statement; one trailing semicolon is allowed and anything
    // after it fails, e.g. "DELETE FROM t; x" fails at 'x'.
    Statement statement() {
        Statement s;
        if (peek().is("SELECT")) {
            s.kind = StatementKind::Select;
            s.select = selectChain();
        } else if (accept("UPDATE")) {
            s.kind = StatementKind::Update;
            s.table = tableName();
            expect("SET");
            // At least one assignment is required. Each value is a full expression, so "SET a = b
            // = 1" gives field a the comparison b = 1.
            do {
                Assignment a;
                a.field = columnName();
                expect("=");
                a.value = expression();
                s.assignments.push_back(std::move(a));
            } while (accept(","));
            if (accept("WHERE")) s.where = expression();
        } else if (accept("DELETE")) {
            s.kind = StatementKind::Delete;
            expect("FROM");
            s.table = tableName();
            if (accept("WHERE")) s.where = expression();
        } else {
            fail("oczekiwano SELECT, UPDATE albo DELETE");
        }
        accept(";");
        if (peek().kind != TokenKind::End) fail("nadmiarowy tekst");
        return s;
    }

private:
    // Clamps the index to the last token, so looking past the end keeps returning that final token
    // instead of reading out of range.
    const Token& peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    // Never moves the cursor past the last token; taking at the end returns the same token again.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    bool accept(std::string_view s) {
        if (!peek().is(s)) return false;
        take();
        return true;
    }
    void expect(std::string_view s) {
        if (!accept(s)) fail("oczekiwano " + std::string(s));
    }

    // Reports the token still under the cursor, i.e. the first one that did not fit, with its
    // position.
    [[noreturn]] void fail(const std::string& what) const {
        const Token& t = peek();
        std::string near = t.kind == TokenKind::End ? "koniec tekstu" : "'" + t.text + "'";
        throw Error(ErrorCode::SqlSyntax,
                    "Błąd składni SQL w pozycji " + std::to_string(t.position) + " przy " + near + ": " + what);
    }

    std::string columnName() {
        const Token& t = peek();
        // Accepts an unreserved plain identifier or any quoted identifier.
        if ((t.kind == TokenKind::Identifier && !reserved(t)) || t.kind == TokenKind::QuotedIdentifier) return take().text;
        fail("oczekiwano nazwy pola");
    }

    TableRef tableName() {
        TableRef r;
        // Taken before anything is consumed, so it points at the start of the table name.
        r.position = peek().position;
        const Token& t = peek();
        if (t.kind == TokenKind::QuotedIdentifier) {
            r.name = take().text;
        } else if (t.kind == TokenKind::Identifier && !reserved(t)) {
            r.name = take().text;
            // bare names may carry an extension or a path: KOS.DBF, ..\kos.dbf is quoted in practice
            while (peek().is(".") && peek(1).kind == TokenKind::Identifier) {
                take();
                r.name += "." + take().text;
            }
        } else {
            fail("oczekiwano nazwy tabeli");
        }
        // Without AS, any unreserved plain identifier becomes the alias, which is why clause words
        // like WHERE, JOIN and ON must be reserved: otherwise "FROM t WHERE" would alias t as
        // WHERE. Unlike select items, a quoted identifier needs AS here.
        if (accept("AS")) {
            r.alias = columnName();
        } else if (peek().kind == TokenKind::Identifier && !reserved(peek())) {
            r.alias = take().text;
        }
        return r;
    }

    // UNION parts form a singly linked list through unionNext, with unionAll on each link telling
    // how it combines with the next. ORDER BY is read once after the whole chain and stored on the
    // first Select: "SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1" gives first.unionAll
    // true, first.unionNext the second core, first.orderBy [1]. Subqueries in IN re-enter here,
    // hence the Nested guard.
    std::shared_ptr<Select> selectChain() {
        Nested level(*this);
        auto first = selectCore();
        Select* last = first.get();
        while (accept("UNION")) {
            bool all = accept("ALL");
            last->unionAll = all;
            last->unionNext = selectCore();
            last = last->unionNext.get();
        }
        if (accept("ORDER")) {
            expect("BY");
            do {
                OrderItem o;
                o.expr = expression();
                if (accept("DESC")) o.descending = true;
                else accept("ASC");
                first->orderBy.push_back(std::move(o));
            } while (accept(","));
        }
        return first;
    }

    // FROM is optional, so "SELECT 1" parses; the clauses that follow must come in the fixed order
    // WHERE, GROUP BY, HAVING.
    std::shared_ptr<Select> selectCore() {
        expect("SELECT");
        auto s = std::make_shared<Select>();
        if (accept("DISTINCT")) s->distinct = true;
        else accept("ALL");
        do {
            s->items.push_back(selectItem());
        } while (accept(","));
        if (accept("FROM")) {
            // The first table keeps TableRef's default join kind. Each later one records how it
            // joins: a comma join takes no ON, while LEFT [OUTER] JOIN, INNER JOIN and plain JOIN
            // all require one.
            s->from.push_back(tableName());
            for (;;) {
                JoinKind kind;
                if (accept(",")) {
                    kind = JoinKind::Comma;
                } else if (accept("LEFT")) {
                    accept("OUTER");
                    expect("JOIN");
                    kind = JoinKind::Left;
                } else if (accept("INNER")) {
                    expect("JOIN");
                    kind = JoinKind::Inner;
                } else if (accept("JOIN")) {
                    kind = JoinKind::Inner;
                } else {
                    break;
                }
                TableRef r = tableName();
                r.join = kind;
                if (kind != JoinKind::Comma) {
                    expect("ON");
                    r.on = expression();
                }
                s->from.push_back(std::move(r));
            }
        }
        if (accept("WHERE")) s->where = expression();
        if (accept("GROUP")) {
            expect("BY");
            do {
                s->groupBy.push_back(expression());
            } while (accept(","));
        }
        if (accept("HAVING")) s->having = expression();
        return s;
    }

    SelectItem selectItem() {
        SelectItem item;
        if (accept("*")) {
            item.star = true;
            return item;
        }
        // Two tokens of lookahead catch qualifier.* before expression parsing, which would
        // otherwise read the qualifier as a column and leave ".*" behind; "k.*" gives star with
        // starQualifier "k".
        if ((peek().kind == TokenKind::Identifier || peek().kind == TokenKind::QuotedIdentifier) && peek(1).is(".") &&
            peek(2).is("*")) {
            item.star = true;
            item.starQualifier = take().text;
            take();
            take();
            return item;
        }
        item.expr = expression();
        // Without AS a quoted identifier is also taken as the alias, so SELECT a "x" aliases a as
        // x.
        if (accept("AS")) {
            item.alias = columnName();
        } else if ((peek().kind == TokenKind::Identifier && !reserved(peek())) ||
                   peek().kind == TokenKind::QuotedIdentifier) {
            item.alias = take().text;
        }
        return item;
    }

    // Positions come from the token that opens the construct; binary nodes and the postfix tests
    // reuse their left operand's position.
    ExprPtr make(ExprKind kind, size_t position) {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->position = position;
        return e;
    }

    // Counts one level of recursion for as long as it lives.
    class Nested {
    public:
        // Increments before checking. A throw here skips the destructor and leaves nesting_
        // raised, which is harmless because the exception abandons this Parser.
        explicit Nested(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxNesting)
                p_.fail("zbyt głębokie zagnieżdżenie (najwyżej " + std::to_string(kMaxNesting) + " poziomów)");
        }
        ~Nested() { --p_.nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& p_;
    };

    // A node's depth is one more than its deepest operand's. Left-associative loops do not
    // recurse, so for a+b+c with leaves at depth d, a+b gets d+1 and the outer + gets d+2: a chain
    // of n operators reaches about n levels without Nested ever rising.
    void deeper(Expr& e, int below) {
        e.depth = below + 1;
        if (e.depth > kMaxDepth)
            fail("wyrażenie zbyt złożone (najwyżej " + std::to_string(kMaxDepth) + " poziomów działań)");
    }

    ExprPtr binary(const std::string& op, ExprPtr a, ExprPtr b) {
        auto e = make(ExprKind::Binary, a->position);
        deeper(*e, std::max(a->depth, b->depth));
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    ExprPtr expression() {
        // Counts every parenthesized group, IN list item, function argument and clause expression.
        Nested level(*this);
        return orExpr();
    }

    ExprPtr orExpr() {
        auto e = andExpr();
        while (accept("OR")) e = binary("OR", std::move(e), andExpr());
        return e;
    }

    ExprPtr andExpr() {
        auto e = notExpr();
        while (accept("AND")) e = binary("AND", std::move(e), notExpr());
        return e;
    }

    ExprPtr notExpr() {
        // Right-recursive, so NOT NOT x is allowed and each NOT adds both a nesting level and a
        // depth. NOT binds looser than comparison: NOT a = b is NOT (a = b).
        if (peek().is("NOT")) {
            size_t p = take().position;
            Nested level(*this);
            auto e = make(ExprKind::Unary, p);
            e->op = "NOT";
            e->args.push_back(notExpr());
            deeper(*e, e->args.back()->depth);
            return e;
        }
        return comparison();
    }

    ExprPtr comparison() {
        auto left = additive();
        for (;;) {
            const Token& t = peek();
            // Comparisons chain left to right, so a = b = c is (a = b) = c. != is stored as <> and
            // == as =, so later stages see only = and <>.
            if (t.is("=") || t.is("==") || t.is("<>") || t.is("!=") || t.is("<") || t.is("<=") || t.is(">") || t.is(">=")) {
                std::string op = take().text;
                if (op == "!=") op = "<>";
                if (op == "==") op = "=";
                left = binary(op, std::move(left), additive());
                continue;
            }
            bool negated = false;
            // Consumed only when IN, LIKE or BETWEEN follows; any other NOT is left for the
            // caller.
            if (t.is("NOT") && (peek(1).is("IN") || peek(1).is("LIKE") || peek(1).is("BETWEEN"))) {
                take();
                negated = true;
            }
            if (accept("IS")) {
                auto e = make(ExprKind::IsNull, left->position);
                // Negation here comes from IS NOT, not from the NOT prefix handled above.
                e->negated = accept("NOT");
                expect("NULL");
                e->args.push_back(std::move(left));
                left = std::move(e);
            } else if (accept("IN")) {
                auto e = make(ExprKind::In, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                expect("(");
                if (peek().is("SELECT")) {
                    e->subquery = selectChain();
                } else {
                    do {
                        e->args.push_back(expression());
                    } while (accept(","));
                }
                expect(")");
                left = std::move(e);
            } else if (accept("LIKE")) {
                auto e = make(ExprKind::Like, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                // The pattern is an additive expression, so x LIKE 'a' = y becomes (x LIKE 'a') =
                // y through the comparison loop.
                e->args.push_back(additive());
                left = std::move(e);
            } else if (accept("BETWEEN")) {
                // Bounds are additive expressions so the AND between them is not read as logical
                // AND: x BETWEEN 1 AND 2 AND y is (x BETWEEN 1 AND 2) AND y.
                auto e = make(ExprKind::Between, left->position);
                e->negated = negated;
                e->args.push_back(std::move(left));
                e->args.push_back(additive());
                expect("AND");
                e->args.push_back(additive());
                left = std::move(e);
            } else {
                if (negated) fail("oczekiwano IN, LIKE albo BETWEEN");
                return left;
            }
        }
    }

    ExprPtr additive() {
        auto e = multiplicative();
        while (peek().is("+") || peek().is("-") || peek().is("||")) {
            std::string op = take().text;
            // || is stored as "+", with the same precedence as + and -.
            e = binary(op == "||" ? "+" : op, std::move(e), multiplicative());
        }
        return e;
    }

    ExprPtr multiplicative() {
        auto e = unary();
        while (peek().is("*") || peek().is("/")) {
            std::string op = take().text;
            e = binary(op, std::move(e), unary());
        }
        return e;
    }

    ExprPtr unary() {
        // Signs nest right-recursively: "- - x" becomes Unary(-, Unary(-, x)).
        if (peek().is("-") || peek().is("+")) {
            const Token& t = take();
            Nested level(*this);
            auto e = make(ExprKind::Unary, t.position);
            e->op = t.text;
            e->args.push_back(unary());
            deeper(*e, e->args.back()->depth);
            return e;
        }
        return primary();
    }

    ExprPtr primary() {
        const Token& t = peek();
        size_t p = t.position;
        if (t.kind == TokenKind::Number) {
            auto e = make(ExprKind::Literal, p);
            // Every numeric literal becomes a double, and strtod stops at the first character it
            // cannot use.
            e->value = std::strtod(take().text.c_str(), nullptr);
            return e;
        }
        if (t.kind == TokenKind::String) {
            auto e = make(ExprKind::Literal, p);
            e->value = take().text;
            return e;
        }
        if (t.kind == TokenKind::Parameter) {
            auto e = make(ExprKind::Parameter, p);
            e->name = take().text;
            return e;
        }
        if (accept("(")) {
            auto e = expression();
            expect(")");
            return e;
        }
        if (t.is("NULL")) {
            take();
            // A NULL literal leaves value at its default.
            return make(ExprKind::Literal, p);
        }
        if (t.is("TRUE") || t.is("FALSE")) {
            auto e = make(ExprKind::Literal, p);
            e->value = take().is("TRUE");
            return e;
        }
        // An unreserved identifier directly followed by "(" is a function call; otherwise it is a
        // column.
        if (t.kind == TokenKind::Identifier && !reserved(t) && peek(1).is("(")) return call();
        if (t.kind == TokenKind::QuotedIdentifier || (t.kind == TokenKind::Identifier && !reserved(t))) {
            auto e = make(ExprKind::Column, p);
            std::string first = take().text;
            // Qualified column t.col, where either part may be quoted; a dot without a name after
            // it is left for the caller.
            if (peek().is(".") &&
                (peek(1).kind == TokenKind::Identifier || peek(1).kind == TokenKind::QuotedIdentifier)) {
                take();
                e->qualifier = first;
                e->name = take().text;
            } else {
                e->name = first;
            }
            return e;
        }
        fail("oczekiwano wyrażenia");
    }

    ExprPtr call() {
        size_t p = peek().position;
        // Upper-cased, so CONVERT and POSITION match in any case and Function nodes store the name
        // upper-cased.
        std::string name = upperAscii(take().text);
        expect("(");
        if (name == "CONVERT") {
            auto e = make(ExprKind::Convert, p);
            e->args.push_back(expression());
            expect(",");
            // The target type must be a plain identifier and is kept upper-cased in op.
            if (peek().kind != TokenKind::Identifier) fail("oczekiwano typu konwersji");
            e->op = upperAscii(take().text);
            expect(")");
            return e;
        }
        if (name == "POSITION") {
            // POSITION(needle IN haystack): the operands are additive expressions, so
            // that IN belongs to the call and is not read as a list test.
            auto e = make(ExprKind::Function, p);
            e->op = name;
            e->args.push_back(additive());
            expect("IN");
            e->args.push_back(additive());
            expect(")");
            return e;
        }
        auto e = make(ExprKind::Function, p);
        e->op = name;
        // COUNT(*) sets star with no args; empty parentheses give no args; DISTINCT applies to the
        // whole argument list.
        if (accept("*")) {
            e->star = true;
        } else if (!peek().is(")")) {
            if (accept("DISTINCT")) e->distinct = true;
            do {
                e->args.push_back(expression());
            } while (accept(","));
        }
        expect(")");
        return e;
    }

    // Holds the whole input, lexed up front; pos_ indexes the next unread token.
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    // Current count of live Nested guards.
    int nesting_ = 0;
};

} // namespace

// A fresh Parser per call, so cursor and nesting counts never leak between statements.
Statement parse(std::string_view text) { return Parser(text).statement(); }

} // namespace xb::sql
