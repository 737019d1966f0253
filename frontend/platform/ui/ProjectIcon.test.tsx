import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ProjectIcon } from './ProjectIcon';
import { PROJECT_ICON_NAMES } from './projectAppearance';

function drawn(appearance: Parameters<typeof ProjectIcon>[0]['appearance']) {
  const { container } = render(<ProjectIcon appearance={appearance} />);
  const icon = container.querySelector('[data-slot="project-icon"]')!;
  return { icon: icon.getAttribute('data-icon'), color: icon.getAttribute('data-color'), text: icon.textContent, classes: icon.getAttribute('class') };
}

describe('ProjectIcon', () => {
  it.each([
    ['no appearance draws the folder in the default colour', null, { icon: 'folder', color: 'default' }],
    ['a known icon and colour', { type: 'icon', value: 'bank', color: 'green' }, { icon: 'bank', color: 'green' }],
    ['an unknown name falls back to the folder', { type: 'icon', value: 'unicorn', color: 'red' }, { icon: 'folder', color: 'red' }],
    ['an unknown colour falls back to the default', { type: 'icon', value: 'star', color: 'teal' }, { icon: 'star', color: 'default' }],
  ] as const)('%s', (_name, appearance, expected) => {
    expect(drawn(appearance)).toMatchObject(expected);
  });

  it('draws an emoji as text, whatever its colour', () => {
    expect(drawn({ type: 'emoji', value: '📊', color: 'red' })).toMatchObject({ icon: null, text: '📊' });
  });

  it('has a line icon for every icon name, tinted by a theme colour', () => {
    for (const value of PROJECT_ICON_NAMES) {
      const { icon, classes } = drawn({ type: 'icon', value, color: 'purple' });
      expect(icon).toBe(value);
      expect(classes).toContain('text-project-purple');
    }
  });
});
