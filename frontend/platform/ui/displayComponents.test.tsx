import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ThemePreview } from '../appearance/ThemePreview';
import { AiQuarlentIcon } from './AiQuarlentIcon';
import { BrandMark } from './BrandMark';
import { avatarInitials } from './InitialsAvatar';
import { LoadingIndicator } from './LoadingIndicator';
import { StatusPill } from './StatusPill';

describe('StatusPill', () => {
  it.each([
    ['idle', undefined, 'Listo'],
    ['working', undefined, 'Trabajando'],
    ['waiting', undefined, 'Esperando'],
    ['done', undefined, 'Done'],
    ['failure', undefined, 'Failed'],
    ['working', 'Running', 'Running'],
  ] as const)('%s with label %s reads %s', (state, label, text) => {
    const { container } = render(<StatusPill state={state} label={label} />);
    expect(container.textContent).toBe(text);
    expect(container.querySelector('[data-slot="status-dot"]')).toHaveAttribute('aria-hidden', 'true');
  });
});

describe('avatarInitials', () => {
  it.each([
    ['', '?'],
    ['   ', '?'],
    ['ada lovelace byron', 'AL'],
    ['  grace   hopper ', 'GH'],
    ['Émile', 'É'],
  ])('%j gives %s', (name, initials) => {
    expect(avatarInitials(name)).toBe(initials);
  });
});

describe('BrandMark', () => {
  it.each([
    { format: 'isotype', treatment: 'color', theme: 'dark', composition: 'blue-isotype', accent: 'official-blue' },
    { format: 'signature', treatment: 'monochrome', theme: 'light', composition: 'monochrome-dark', accent: 'none' },
    { format: 'signature', treatment: 'monochrome', theme: 'dark', composition: 'monochrome-white', accent: 'none' },
    { format: 'signature', treatment: 'color', theme: 'light', composition: 'color-on-light', accent: 'official-blue' },
    { format: 'signature', treatment: 'color', theme: 'dark', composition: 'color-on-dark', accent: 'official-blue' },
  ] as const)('$format $treatment in $theme shows $composition', ({ format, treatment, theme, composition, accent }) => {
    render(
      <ThemePreview theme={theme}>
        <BrandMark format={format} treatment={treatment} />
      </ThemePreview>,
    );
    const image = screen.getByRole('img', { name: 'Quarlent as Code' });
    expect(image).toHaveAttribute('data-brand-composition', composition);
    expect(image).toHaveAttribute('data-brand-accent', accent);
    expect(image).toHaveAttribute('data-brand-format', format);
    expect(image).toHaveAttribute('draggable', 'false');
  });
});

describe('AiQuarlentIcon', () => {
  it('gives each instance its own gradient ids, and is an image only when named', () => {
    const { container } = render(
      <>
        <AiQuarlentIcon accessibleName="Agent" />
        <AiQuarlentIcon />
      </>,
    );
    const ids = Array.from(container.querySelectorAll('linearGradient, radialGradient'), (gradient) => gradient.id);
    expect(ids).toHaveLength(10);
    expect(new Set(ids).size).toBe(10);
    const [named, hidden] = Array.from(container.querySelectorAll('svg'));
    expect(named).toHaveAttribute('role', 'img');
    expect(named?.querySelector('title')?.textContent).toBe('Agent');
    expect(hidden).toHaveAttribute('aria-hidden', 'true');
    // Every layer points at a gradient of its own instance.
    for (const path of hidden!.querySelectorAll('path')) {
      const id = /url\(#(.+)\)/.exec(path.getAttribute('fill') ?? '')?.[1];
      expect(hidden!.querySelector(`[id="${id}"]`)).not.toBeNull();
    }
  });
});

describe('LoadingIndicator', () => {
  it('marks a loading surface, with a working pill only when there is a message', () => {
    const { container, rerender } = render(<LoadingIndicator />);
    const output = container.querySelector('output');
    expect(output).toHaveAttribute('data-surface-loading', 'true');
    expect(container.querySelector('[data-slot="status-pill"]')).toBeNull();
    expect(container.querySelectorAll('[data-slot="skeleton"]')).toHaveLength(3);
    rerender(<LoadingIndicator message="Loading the project" />);
    expect(output).toHaveTextContent('TrabajandoLoading the project');
  });
});
