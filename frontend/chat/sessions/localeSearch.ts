// Text search as the session lists do it: the trimmed query, lower-cased in the page's language,
// contained in the text lower-cased the same way.

/** A test of texts against the query, which is lower-cased once for a whole list. */
export function localeMatcher(query: string, locale: string): (text: string) => boolean {
  const needle = query.trim().toLocaleLowerCase(locale);
  return needle === '' ? () => true : (text) => text.toLocaleLowerCase(locale).includes(needle);
}

export function containsInLocale(text: string, query: string, locale: string): boolean {
  return localeMatcher(query, locale)(text);
}
