import { describe, expect, it } from 'vitest';
import { loadUiLanguage } from '../../platform/i18n';
import { chatActivityTextsFor } from './chatActivityTexts';

describe('chatActivityTextsFor', () => {
  it('keeps no English stand-in for a language whose texts arrive later', async () => {
    const english = chatActivityTextsFor('en').activity.approve;
    expect(chatActivityTextsFor('es').activity.approve).toBe(english);
    await loadUiLanguage('es');
    expect(chatActivityTextsFor('es').activity.approve).not.toBe(english);
    expect(chatActivityTextsFor('es')).toBe(chatActivityTextsFor('es'));
  });
});
