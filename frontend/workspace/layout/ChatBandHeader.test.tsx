import { fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import type { QuarlentBridge } from '../../platform/desktop';
import { ChatBandHeader, type ChatBandProject } from './ChatBandHeader';
import { WorkspaceLayoutProvider } from './WorkspaceLayoutProvider';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { CHAT_POSITION_STORAGE_KEY, CONTEXTUAL_VISIBLE_STORAGE_KEY, scopedStorageKey, SIDEBAR_COLLAPSED_STORAGE_KEY } from '../surfaces/workspaceScopes';

afterEach(() => {
  delete window.__QUARLENT_BRIDGE__;
  localStorage.clear();
});

function renderHeader(project: ChatBandProject | undefined, windowControlsOnEitherSide = false) {
  return render(
    <MemoryRouter>
      <WorkspaceLayoutProvider workspaceScope="chat:1">
        <ChatBandHeader project={project} menuItems={null} windowControlsOnEitherSide={windowControlsOnEitherSide}>
          <span data-testid="title-part">Title</span>
        </ChatBandHeader>
      </WorkspaceLayoutProvider>
    </MemoryRouter>,
  );
}

const PROJECT: ChatBandProject = { id: 'p 1/x', name: 'Ledger', appearance: { type: 'icon', value: 'rocket', color: 'blue' } };

describe('ChatBandHeader', () => {
  it.each([
    { name: 'a project chat in a browser', project: PROJECT, isDesktop: false, back: { href: '/projects/p%201%2Fx', label: 'Back to Ledger' }, icon: 'rocket' },
    { name: 'a project chat in the desktop shell', project: PROJECT, isDesktop: true, back: null, icon: 'rocket' },
    { name: 'a project without an appearance', project: { ...PROJECT, appearance: null }, isDesktop: false, back: { href: '/projects/p%201%2Fx', label: 'Back to Ledger' }, icon: 'folder' },
    { name: 'a chat without a project', project: undefined, isDesktop: false, back: null, icon: null },
  ])('$name', async ({ project, isDesktop, back, icon }) => {
    if (isDesktop) window.__QUARLENT_BRIDGE__ = { invoke: () => Promise.resolve(null) } as unknown as QuarlentBridge;
    const { container } = renderHeader(project);
    if (back === null) expect(screen.queryByTestId('back-to-projects-link')).toBeNull();
    else {
      // The link's code loads on demand.
      const link = await screen.findByTestId('back-to-projects-link');
      expect(link).toHaveAttribute('href', back.href);
      expect(link).toHaveAccessibleName(back.label);
    }
    const drawnIcon = container.querySelector('[data-slot="project-icon"]');
    if (icon === null) expect(drawnIcon).toBeNull();
    else {
      expect(drawnIcon).toHaveAttribute('data-icon', icon);
      // The icon comes before the title the band gives.
      expect(drawnIcon?.compareDocumentPosition(screen.getByTestId('title-part'))).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
    }
  });

  it.each([
    { name: 'a project chat on the left', project: PROJECT, eitherSide: false, position: 'left', shown: true },
    { name: 'a project chat on the right (the tab strip has them)', project: PROJECT, eitherSide: false, position: 'right', shown: false },
    { name: 'a chat without a project on the left', project: undefined, eitherSide: true, position: 'left', shown: true },
    { name: 'a chat without a project on the right', project: undefined, eitherSide: true, position: 'right', shown: true },
  ])('with the sidebar collapsed in the shell, the window controls for $name: $shown', ({ project, eitherSide, position, shown }) => {
    window.__QUARLENT_BRIDGE__ = { invoke: () => Promise.resolve(null) } as unknown as QuarlentBridge;
    localStorage.setItem(SIDEBAR_COLLAPSED_STORAGE_KEY, 'true');
    localStorage.setItem(CHAT_POSITION_STORAGE_KEY, position);
    renderHeader(project, eitherSide);
    expect(screen.queryByTestId('desktop-traffic-lights-spacer') !== null).toBe(shown);
    expect(screen.queryByTestId('sidebar-titlebar-nav') !== null).toBe(shown);
  });

  it('hands the focus to "Open panel" when the panel hides with the focus in it', () => {
    localStorage.setItem(scopedStorageKey(CONTEXTUAL_VISIBLE_STORAGE_KEY, 'chat:1'), 'true');
    function Panel() {
      const layout = useWorkspaceLayout();
      return (
        <section data-slot="workspace-split-panel">
          <button type="button" onClick={() => layout.setContextualVisible(false)}>
            Hide
          </button>
        </section>
      );
    }
    render(
      <MemoryRouter>
        <WorkspaceLayoutProvider workspaceScope="chat:1">
          <ChatBandHeader menuItems={null}>
            <span>Title</span>
          </ChatBandHeader>
          <Panel />
        </WorkspaceLayoutProvider>
      </MemoryRouter>,
    );
    const hide = screen.getByRole('button', { name: 'Hide' });
    hide.focus();
    fireEvent.click(hide);
    expect(screen.getByTestId('map-visibility-toggle')).toHaveFocus();
  });
});
