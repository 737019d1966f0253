// Filtering by typed text that forgives accents, capitals and stray spaces: "conciliacion" finds
// "Conciliación Bancaria".

const COMBINING_MARKS = /\p{M}/gu;

/** The text as searches compare it: decomposed, without diacritics, trimmed and lower-cased. */
export function searchFolded(text: string): string {
  return text.normalize('NFD').replace(COMBINING_MARKS, '').trim().toLocaleLowerCase();
}

/** Whether the text contains the query once both are folded; an empty query matches everything. */
export function matchesSearch(text: string, query: string): boolean {
  return searchFolded(text).includes(searchFolded(query));
}
