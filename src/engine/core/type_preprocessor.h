#pragma once
// Small preprocessor helpers shared by the type registration macros.

#define QM_PP_CAT_IMPL(a, b) a##b
#define QM_PP_CAT(a, b) QM_PP_CAT_IMPL(a, b)

// QM_PP_FOR_EACH(macro, data, a, b, c) expands to macro(data, a) macro(data, b) macro(data, c).
#define QM_PP_PARENS ()
#define QM_PP_EXPAND(...) QM_PP_EXPAND4(QM_PP_EXPAND4(QM_PP_EXPAND4(QM_PP_EXPAND4(__VA_ARGS__))))
#define QM_PP_EXPAND4(...) QM_PP_EXPAND3(QM_PP_EXPAND3(QM_PP_EXPAND3(QM_PP_EXPAND3(__VA_ARGS__))))
#define QM_PP_EXPAND3(...) QM_PP_EXPAND2(QM_PP_EXPAND2(QM_PP_EXPAND2(QM_PP_EXPAND2(__VA_ARGS__))))
#define QM_PP_EXPAND2(...) QM_PP_EXPAND1(QM_PP_EXPAND1(QM_PP_EXPAND1(QM_PP_EXPAND1(__VA_ARGS__))))
#define QM_PP_EXPAND1(...) __VA_ARGS__
#define QM_PP_FOR_EACH(macro, data, ...) __VA_OPT__(QM_PP_EXPAND(QM_PP_FOR_EACH_HELPER(macro, data, __VA_ARGS__)))
#define QM_PP_FOR_EACH_HELPER(macro, data, first, ...) \
  macro(data, first) __VA_OPT__(QM_PP_FOR_EACH_AGAIN QM_PP_PARENS(macro, data, __VA_ARGS__))
#define QM_PP_FOR_EACH_AGAIN() QM_PP_FOR_EACH_HELPER

// Turns a parenthesised list "(A, B)" into ", A, B" and "()" into nothing.
#define QM_PP_LEADING_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
