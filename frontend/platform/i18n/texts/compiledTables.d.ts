// The compiled tables of a language, made at build time from its text tables by
// tools/uiTextsPlugin.ts; the shapes are those of ../compiledTexts.ts.
declare module 'virtual:ui-texts/*' {
  /** One tree per namespace. */
  export const texts: Readonly<Record<string, import('../compiledTexts').CompiledTextTree>>;
}

// One English namespace's compiled texts.
declare module 'virtual:ui-texts/en/*' {
  export const texts: import('../compiledTexts').CompiledTextTree;
}
