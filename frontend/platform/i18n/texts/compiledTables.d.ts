// The compiled tables of a language, made at build time from its text tables by
// tools/uiTextsPlugin.ts; the shapes are those of ../compiledTexts.ts.
declare module 'virtual:ui-texts/*' {
  interface CompiledText {
    (values: Readonly<Record<string, unknown>>, locale: string): string;
    readonly source: string;
  }
  interface CompiledTextTree {
    readonly [key: string]: string | CompiledText | CompiledTextTree;
  }
  /** One tree per namespace. */
  export const texts: Readonly<Record<string, CompiledTextTree>>;
}
