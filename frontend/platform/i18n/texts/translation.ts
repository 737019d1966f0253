// The shape every language's texts must have: the English tree with each text replaced by any
// text, so a translation with a missing or extra key does not compile.
export type Translation<English> = [keyof English] extends [never]
  ? Readonly<Record<string, never>>
  : { readonly [Key in keyof English]: English[Key] extends string ? string : Translation<English[Key]> };

/** A namespace: a tree of objects whose leaves are ICU message texts. */
export interface TextTree {
  readonly [key: string]: string | TextTree;
}
