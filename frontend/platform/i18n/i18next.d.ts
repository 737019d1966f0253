// The text keys as types: every translate call is checked against the English tables, so a
// mistyped key or a key of the wrong namespace fails to compile.
import 'i18next';
import type { en } from './texts/en';

declare module 'i18next' {
  interface CustomTypeOptions {
    defaultNS: 'common';
    resources: typeof en;
    returnNull: false;
  }
}
