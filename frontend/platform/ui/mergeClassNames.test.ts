import { describe, expect, it } from 'vitest';
import { BUTTON_VARIANTS } from './Button';
import { mergeClassNames } from './mergeClassNames';

describe('mergeClassNames', () => {
  it.each([
    ['joins texts, lists and flagged objects in order', ['a', ['b', { c: true, d: false }], undefined, null, false], 'a b c'],
    ['the later of two paddings wins', ['px-4 py-2', 'px-2'], 'py-2 px-2'],
    ['the project font sizes conflict with each other, not with colours', ['text-11 text-muted-foreground', 'text-13'], 'text-muted-foreground text-13'],
    ['a project font size keeps a later colour', ['text-11', 'text-primary'], 'text-11 text-primary'],
    ['the project page widths conflict', ['max-w-page', 'max-w-field'], 'max-w-field'],
    ['the field height conflicts with other heights', ['h-input', 'h-7'], 'h-7'],
    ['elevations conflict with other shadows', ['shadow-elev-1', 'shadow-none'], 'shadow-none'],
    ['the pill radius conflicts with other radii', ['rounded-pill', 'rounded-md'], 'rounded-md'],
  ])('%s', (_name, inputs, expected) => {
    expect(mergeClassNames(...inputs)).toBe(expected);
  });

  it('lets a caller’s height and padding replace a button’s', () => {
    const classes = mergeClassNames(BUTTON_VARIANTS({}), 'h-7 px-2').split(' ');
    expect(classes).toEqual(expect.arrayContaining(['h-7', 'px-2']));
    expect(classes).not.toContain('h-9');
    expect(classes).not.toContain('px-4');
  });
});
