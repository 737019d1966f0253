import { describe, expect, it } from 'vitest';
import { memoryStorage } from '../surfaces/testStorage';
import { chatRatioForDrag, sidebarDecisionForWidth, type SplitDecision } from './workspaceLayout';
import { createWorkspaceLayoutStore } from './workspaceLayoutStore';

function mapStorage(entries: Record<string, string> = {}) {
  const storage = memoryStorage(entries);
  return { storage, map: storage.entries };
}

describe('split decision for a dragged chat width', () => {
  it.each<[string, number, number, SplitDecision]>([
    ['a split without width', 500, 0, { kind: 'ratio', chatRatio: 1 / 3 }],
    ['a split of negative width', 500, -10, { kind: 'ratio', chatRatio: 1 / 3 }],
    ['a chat within its limits', 600, 1200, { kind: 'ratio', chatRatio: 0.5 }],
    ['a chat narrower than 400 px', 100, 1200, { kind: 'ratio', chatRatio: 400 / 1200 }],
    ['a chat wider than the panel allows, within 40 px', 720, 1200, { kind: 'ratio', chatRatio: 680 / 1200 }],
    ['a chat more than 40 px past the panel limit', 721, 1200, { kind: 'hideContextual', chatRatio: 680 / 1200 }],
    ['a share below 0.15', 200, 3000, { kind: 'ratio', chatRatio: 0.15 }],
    ['a share above 0.85', 9450, 10000, { kind: 'ratio', chatRatio: 0.85 }],
    ['a hidden panel whose share is above 0.85', 9900, 10000, { kind: 'hideContextual', chatRatio: 0.85 }],
    ['a narrow split keeps the 400 px floor', 300, 800, { kind: 'ratio', chatRatio: 0.5 }],
    ['a narrow split hides past its limit', 330, 800, { kind: 'hideContextual', chatRatio: 280 / 800 }],
  ])('%s', (_, chatWidth, splitWidth, decision) => {
    expect(chatRatioForDrag(chatWidth, splitWidth)).toEqual(decision);
  });

  it.each([
    [199, { kind: 'collapse' }],
    [200, { kind: 'width', width: 240 }],
    [333, { kind: 'width', width: 333 }],
    [900, { kind: 'width', width: 400 }],
  ])('a sidebar dragged to %d px', (x, decision) => {
    expect(sidebarDecisionForWidth(x)).toEqual(decision);
  });
});

describe('workspace layout operations', () => {
  it('starts from storage: clamped values, the scope visibility, not maximised, share chosen when stored', () => {
    const { storage } = mapStorage({
      'qnt.workspace.sidebarWidth': '1000',
      'qnt.workspace.sidebarCollapsed': 'true',
      'qnt.workspace.contextualVisible.chat%3A1': 'true',
      'qnt.workspace.chatPosition': 'right',
      'qnt.workspace.chatRatio': '0.9',
    });
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    expect(layout.getSnapshot()).toEqual({
      sidebarWidth: 400,
      sidebarCollapsed: true,
      contextualVisible: true,
      isContextualMaximized: false,
      chatPosition: 'right',
      chatRatio: 0.85,
    });
    expect(layout.isRatioChosen()).toBe(true);
  });

  it('commits a divider drag: share stored and chosen, the panel hidden past the limit and shown again', () => {
    const { storage, map } = mapStorage({ 'qnt.workspace.contextualVisible.chat%3A1': 'true' });
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    layout.setContextualMaximized(true);
    // A 1200 px split starting at 100: a chat of 800 px is past 680 + 40.
    layout.commitChatContextualDrag(900, 100, 1200, 'left');
    expect(layout.getSnapshot()).toMatchObject({ contextualVisible: false, isContextualMaximized: false, chatRatio: 680 / 1200 });
    expect(map.get('qnt.workspace.chatRatio')).toBe(String(680 / 1200));
    expect(map.get('qnt.workspace.contextualVisible.chat%3A1')).toBe('false');
    expect(layout.isRatioChosen()).toBe(true);

    // With the chat on the right, a pointer at 1000 leaves a chat of 300 px: the 400 px floor.
    layout.commitChatContextualDrag(1000, 100, 1200, 'right');
    expect(layout.getSnapshot()).toMatchObject({ contextualVisible: true, chatRatio: 400 / 1200 });
    expect(map.get('qnt.workspace.contextualVisible.chat%3A1')).toBe('true');
  });

  it('previews a drag without changing or storing anything', () => {
    const { storage, map } = mapStorage();
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    const before = layout.getSnapshot();
    expect(layout.previewChatContextualDrag(900, 100, 1200, 'left')).toEqual({ kind: 'hideContextual', chatRatio: 680 / 1200 });
    expect(layout.getSnapshot()).toBe(before);
    expect(map.size).toBe(0);
  });

  it.each([
    ['a 1000 px split alternates half and the narrowest chat', '0.5', 1000, [0.4, 0.5, 0.4]],
    ['a 600 px split always gives 400 / 600', '0.5', 600, [400 / 600, 400 / 600]],
    ['a split without width keeps the share', '0.42', 0, [0.42, 0.42]],
  ])('double-click: %s', (_, stored, width, shares) => {
    const { storage, map } = mapStorage({ 'qnt.workspace.chatRatio': stored });
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    for (const share of shares) {
      layout.setContextualMaximized(true);
      layout.toggleChatContextualSize(width);
      expect(layout.getSnapshot()).toMatchObject({ chatRatio: share, contextualVisible: true, isContextualMaximized: false });
      expect(map.get('qnt.workspace.chatRatio')).toBe(String(share));
    }
  });

  it('sets the automatic share only while the user has not chosen one, without storing it', () => {
    const { storage, map } = mapStorage();
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    layout.ensureChatRatioForSurface(false, false);
    expect(layout.getSnapshot().chatRatio).toBe(2 / 3);
    layout.ensureChatRatioForSurface(false, true);
    expect(layout.getSnapshot().chatRatio).toBe(1 / 3);
    layout.ensureChatRatioForSurface(true, false);
    expect(layout.getSnapshot().chatRatio).toBe(1 / 3);
    expect(map.has('qnt.workspace.chatRatio')).toBe(false);

    layout.minimizeChatToAllowedWidth(1600);
    expect(layout.getSnapshot()).toMatchObject({ chatRatio: 0.25, contextualVisible: false });
    layout.ensureChatRatioForSurface(false, false);
    expect(layout.getSnapshot().chatRatio).toBe(0.25);

    const stored = createWorkspaceLayoutStore('chat:1', mapStorage({ 'qnt.workspace.chatRatio': '0.5' }).storage);
    stored.ensureChatRatioForSurface(false, false);
    expect(stored.getSnapshot().chatRatio).toBe(0.5);
  });

  it('collapses and stores the sidebar when the panel opens, and clears maximise when it hides', () => {
    const { storage, map } = mapStorage();
    const layout = createWorkspaceLayoutStore('project:p', storage);
    layout.setContextualVisible(true);
    expect(layout.getSnapshot()).toMatchObject({ contextualVisible: true, sidebarCollapsed: true });
    expect(map.get('qnt.workspace.sidebarCollapsed')).toBe('true');
    expect(map.get('qnt.workspace.contextualVisible.project%3Ap')).toBe('true');

    // Opening an already visible panel leaves a sidebar the user expanded again alone.
    layout.setSidebarCollapsed(false);
    layout.setContextualVisible(true);
    expect(layout.getSnapshot().sidebarCollapsed).toBe(false);

    layout.toggleContextualMaximized();
    layout.toggleContextual();
    expect(layout.getSnapshot()).toMatchObject({ contextualVisible: false, isContextualMaximized: false, sidebarCollapsed: false });
    expect(map.get('qnt.workspace.contextualVisible.project%3Ap')).toBe('false');
  });

  it('applies sidebar drags and stores only what the table says', () => {
    const { storage, map } = mapStorage({ 'qnt.workspace.sidebarCollapsed': 'true' });
    const layout = createWorkspaceLayoutStore('global', storage);
    layout.revealSidebarForDrag();
    expect(layout.getSnapshot().sidebarCollapsed).toBe(false);
    expect(map.get('qnt.workspace.sidebarCollapsed')).toBe('true');
    layout.cancelSidebarDrag(true);
    expect(layout.getSnapshot().sidebarCollapsed).toBe(true);

    layout.dragSidebarTo(320);
    expect(layout.getSnapshot()).toMatchObject({ sidebarCollapsed: false, sidebarWidth: 320 });
    layout.commitSidebarDrag(150);
    expect(layout.getSnapshot()).toMatchObject({ sidebarCollapsed: true, sidebarWidth: 320 });
    expect([map.get('qnt.workspace.sidebarWidth'), map.get('qnt.workspace.sidebarCollapsed')]).toEqual(['320', 'true']);

    map.delete('qnt.workspace.sidebarCollapsed');
    layout.setSidebarCollapsed(true);
    expect(map.has('qnt.workspace.sidebarCollapsed')).toBe(false);
    layout.toggleSidebar();
    expect(map.get('qnt.workspace.sidebarCollapsed')).toBe('false');

    layout.setChatPosition('right');
    expect(map.get('qnt.workspace.chatPosition')).toBe('right');
  });

  it('re-reads the visibility of a new scope and clears maximise, silently', () => {
    const { storage } = mapStorage({ 'qnt.workspace.contextualVisible.chat%3A2': 'true' });
    const layout = createWorkspaceLayoutStore('chat:1', storage);
    let notified = 0;
    layout.subscribe(() => (notified += 1));
    layout.setContextualMaximized(true);
    layout.enterScope('chat:2');
    expect(layout.getSnapshot()).toMatchObject({ contextualVisible: true, isContextualMaximized: false });
    expect(layout.scope).toBe('chat:2');
    expect(notified).toBe(1);
  });
});
