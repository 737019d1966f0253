// Text search as the session lists do it: the trimmed query, lower-cased in the page's language,
// contained in the text lower-cased the same way.

export function containsInLocale(text: string, query: string, locale: string): boolean {
  const needle = query.trim().toLocaleLowerCase(locale);
  return needle === '' || text.toLocaleLowerCase(locale).includes(needle);
}
