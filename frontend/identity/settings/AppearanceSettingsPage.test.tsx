// The Appearance settings page over the page's theme: each control changes what the document shows
// at once, and a change that cannot be stored says so.
import { fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeMatchMedia } from '../../testing/fakeMatchMedia';
import { renderPageAt, setUpPageWorld } from '../../testing/pageWorld';
import { AppearanceSettingsPage } from './AppearanceSettingsPage';

setUpPageWorld();

beforeEach(() => {
  localStorage.clear();
  // The system prefers dark.
  installFakeMatchMedia({ '(prefers-color-scheme: dark)': true });
});
afterEach(() => {
  localStorage.clear();
});

async function openAppearancePage() {
  renderPageAt(<AppearanceSettingsPage />, '/settings/appearance');
  await screen.findByRole('heading', { level: 1, name: 'Appearance' });
}

const root = document.documentElement;
const shownTheme = () => ({ dark: root.classList.contains('dark'), themePackage: root.getAttribute('data-theme-package') });
const pressedMode = () => screen.getAllByRole('button', { pressed: true }).map((button) => button.textContent);
const effectiveLine = () => within(screen.getByRole('main')).getByRole('status').textContent;

function choose(label: string, option: string): void {
  fireEvent.click(screen.getByRole('combobox', { name: label }));
  fireEvent.click(screen.getByRole('option', { name: option }));
}

function previews(): string[] {
  return [...document.querySelectorAll('[data-theme-preview]')].map(
    (preview) => `${preview.getAttribute('data-theme-preview') ?? ''} ${preview.getAttribute('data-theme-package') ?? ''}: ${preview.closest('figure')?.querySelector('figcaption')?.textContent ?? ''}`,
  );
}

describe('appearance settings', () => {
  it('sets the mode with each button, and says which package and mode are in effect', async () => {
    await openAppearancePage();
    expect(pressedMode()).toEqual(['System']);
    expect(effectiveLine()).toBe('Quarlent Classic · Dark · Following the system');
    expect(shownTheme()).toEqual({ dark: true, themePackage: 'classic' });

    fireEvent.click(screen.getByRole('button', { name: 'Light' }));
    expect(pressedMode()).toEqual(['Light']);
    expect(effectiveLine()).toBe('Quarlent Classic · Light');
    expect(shownTheme()).toEqual({ dark: false, themePackage: 'classic' });

    fireEvent.click(screen.getByRole('button', { name: 'Dark' }));
    expect(effectiveLine()).toBe('Quarlent Classic · Dark');
    expect(shownTheme()).toEqual({ dark: true, themePackage: 'classic' });
  });

  it('sets one package for both modes while they share one, shown in both previews', async () => {
    await openAppearancePage();
    expect(previews()).toEqual(['light classic: Quarlent Classic · Light', 'dark classic: Quarlent Classic · Dark']);
    choose('Theme package', 'Quarlent Graphite');
    expect(shownTheme()).toEqual({ dark: true, themePackage: 'graphite' });
    expect(previews()).toEqual(['light graphite: Quarlent Graphite · Light', 'dark graphite: Quarlent Graphite · Dark']);
    expect(screen.queryByRole('combobox', { name: 'Light theme' })).toBeNull();
  });

  it('offers a package per mode only while the modes have separate packages', async () => {
    await openAppearancePage();
    fireEvent.click(screen.getByText('Advanced options'));
    const separate = screen.getByRole('switch', { name: 'Use different packages for light and dark' });
    expect(separate).not.toBeChecked();
    expect(separate).toHaveAccessibleDescription('Each mode uses its own package, including when following the system.');

    fireEvent.click(separate);
    expect(separate).toBeChecked();
    expect(separate).toHaveAccessibleDescription('Turning this off applies the currently active package to both modes.');
    expect(screen.queryByRole('combobox', { name: 'Theme package' })).toBeNull();
    choose('Dark theme', 'Quarlent Graphite');
    expect(previews()).toEqual(['light classic: Quarlent Classic · Light', 'dark graphite: Quarlent Graphite · Dark']);
    expect(shownTheme()).toEqual({ dark: true, themePackage: 'graphite' });
    fireEvent.click(screen.getByRole('button', { name: 'Light' }));
    expect(shownTheme()).toEqual({ dark: false, themePackage: 'classic' });

    // Turning it off gives both modes the package in effect (the light one here).
    fireEvent.click(separate);
    expect(screen.queryByRole('combobox', { name: 'Dark theme' })).toBeNull();
    expect(screen.getByRole('combobox', { name: 'Theme package' })).toHaveTextContent('Quarlent Classic');
    expect(previews()).toEqual(['light classic: Quarlent Classic · Light', 'dark classic: Quarlent Classic · Dark']);
  });

  it('resets every choice', async () => {
    await openAppearancePage();
    fireEvent.click(screen.getByRole('button', { name: 'Light' }));
    choose('Theme package', 'Quarlent Graphite');
    fireEvent.click(screen.getByRole('button', { name: 'Reset appearance' }));
    expect(pressedMode()).toEqual(['System']);
    expect(effectiveLine()).toBe('Quarlent Classic · Dark · Following the system');
    expect(shownTheme()).toEqual({ dark: true, themePackage: 'classic' });
  });

  it('applies a change it cannot store, and says that it may not last', async () => {
    await openAppearancePage();
    expect(screen.queryByRole('alert')).toBeNull();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    fireEvent.click(screen.getByRole('button', { name: 'Light' }));
    expect(shownTheme()).toEqual({ dark: false, themePackage: 'classic' });
    expect(within(screen.getByRole('main')).getByRole('alert')).toHaveTextContent(
      'The appearance changed, but could not be saved on this device. It may reset when you reload.',
    );
  });
});
