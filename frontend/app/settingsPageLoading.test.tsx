// A settings page whose code is still loading: the route shows the settings frame's skeleton at
// once, and the page in its place once the code is in.
import { act, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';

// The appearance page's code arrives when the test lets it.
const pageCode = vi.hoisted(() => {
  let release: () => void = () => undefined;
  const arrived = new Promise<void>((resolve) => {
    release = resolve;
  });
  return { arrived, release: () => release() };
});
vi.mock('../identity/settings/AppearanceSettingsPage', async (importOriginal) => {
  await pageCode.arrived;
  return importOriginal();
});

const world = setUpPageWorld();

describe('a settings page whose code loads', () => {
  it('shows the settings frame\'s skeleton until its code is in, then the page', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderRoutesAt('/settings/appearance');
    expect(await screen.findByText('Loading Settings')).toBeInTheDocument();
    const skeleton = document.querySelector('[data-slot="settings-frame-skeleton"]');
    expect(skeleton?.querySelector('aside')).not.toBeNull();
    expect(skeleton?.querySelector('main [role="status"]')).toHaveAttribute('aria-busy', 'true');

    act(() => pageCode.release());
    expect(await screen.findByRole('heading', { name: 'Appearance', level: 1 })).toBeInTheDocument();
    await waitFor(() => expect(document.querySelector('[data-slot="settings-frame-skeleton"]')).toBeNull());
  });
});
