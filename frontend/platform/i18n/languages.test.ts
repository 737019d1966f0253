import { describe, expect, it } from 'vitest';
import { localeToPersist, pickBrowserLanguage, resolveUiLanguage, toSupportedLanguage } from './languages';

describe('pickBrowserLanguage', () => {
  it.each([
    ['the first supported entry, region and separator ignored', { languages: ['fr-CA', 'pt_BR', 'es'], language: 'fr-CA' }, 'pt'],
    ['case and region ignored', { languages: ['ES-MX'], language: 'ES-MX' }, 'es'],
    ['the single language when the list is empty', { languages: [], language: 'it-IT' }, 'it'],
    ['English when the single language is unsupported', { languages: [], language: 'de' }, 'en'],
    ['entries that are not texts skipped, white space trimmed', { languages: [42, null, '  it '], language: 'de' }, 'it'],
    ['no exact code match for a longer tag', { languages: ['english', 'esperanto'] }, 'en'],
    ['English without any entry', {}, 'en'],
  ])('%s', (_name, browser, expected) => {
    expect(pickBrowserLanguage(browser)).toBe(expected);
  });

  it('answers English without a browser navigator', () => {
    expect(pickBrowserLanguage(undefined)).toBe('en');
  });
});

describe('language of the interface and the language saved for the account', () => {
  it.each([
    ['a chosen locale wins over the organization', { locale: 'it' }, 'pt', 'es', 'it', null],
    ['never chosen: the organization default, saved', { locale: null }, 'pt', 'es', 'es', 'es'],
    ['never chosen, no organization default: the browser, saved', { locale: null }, 'pt', null, 'pt', 'pt'],
    ['never chosen, unsupported organization default: the browser', { locale: null }, 'pt', 'fr', 'pt', 'pt'],
    ['an unsupported stored locale: shown resolved, never overwritten', { locale: 'fr' }, 'pt', 'es', 'es', null],
    ['a stored locale with a region is not supported', { locale: 'es-MX' }, 'it', null, 'it', null],
  ] as const)('%s', (_name, user, browser, organization, shown, saved) => {
    expect(resolveUiLanguage(user, browser, organization)).toBe(shown);
    expect(localeToPersist(user, browser, organization)).toBe(saved);
  });

  it('saves nothing for someone signed out', () => {
    expect(localeToPersist(null, 'pt', 'es')).toBeNull();
  });

  it('maps anything unsupported to English', () => {
    expect([toSupportedLanguage('pt'), toSupportedLanguage('PT'), toSupportedLanguage(undefined)]).toEqual(['pt', 'en', 'en']);
  });
});
