// The band of a chat without a project: the chat beside the contextual panel, both kept in the
// chat's scope. Its header carries the chat's title and menu; the turn context the chat sends is
// built from the band's "surface" and open Apps. The new chat page shows its welcome in it.
import { MessageSquare } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useSearchParams } from 'react-router';
import {
  AnimatedChatTitle,
  ChatChangeProjectItemOnDemand,
  ChatDownloadMenuItemOnDemand,
  ChatRenameDialogOnDemand,
  ChatRenameMenuItem,
  PlanDocumentsProvider,
  TurnWorkspaceContext,
  chatOperationViews,
  useRenameDialogState,
} from '../../chat';
import type { SurfaceMention } from '../../chat/contracts';
import { DropdownMenuItem, onDemandModule, useTexts } from '../../platform';
import { planDocumentStore } from './planDocumentStore';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ChatBandHeader } from './ChatBandHeader';
import { useLoadedSurfaceKinds } from './SurfaceKindsProvider';
import { buildWorkspaceContext } from './workspaceContext';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { chatWorkspaceScope } from './workspaceScopes';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from './WorkspaceSplit';

// The panel's tabs and views and the menu's further items load after the band's first paint.
const bandParts = onDemandModule(() => import('./ChatContextualPanel'));
const ChatContextualPanelOnDemand = bandParts.view((module) => module.ChatContextualPanel);
const ChatMenuItemsOnDemand = bandParts.view((module) => module.StandaloneChatMenuItems);
const SessionInfoOnDemand = bandParts.view((module) => module.StandaloneSessionInfo);

/** "Move chat to right" while the chat sits on the left, else "Move chat to left". */
export function MoveChatMenuItem() {
  const { t } = useTexts('common');
  const layout = useWorkspaceLayout();
  const onLeft = layout.chatPosition === 'left';
  return (
    <DropdownMenuItem data-testid={`chat-move-${layout.chatPosition}-menu-item`} onSelect={() => layout.setChatPosition(onLeft ? 'right' : 'left')}>
      {onLeft ? t('chatBand.moveRight') : t('chatBand.moveLeft')}
    </DropdownMenuItem>
  );
}

export interface StandaloneChatBandProps {
  title: string;
  chatId: string;
  children: ReactNode;
  isHeaderVisible?: boolean;
  appId?: string | undefined;
  appName?: string | undefined;
  onCloseApp?: () => void;
  /** A chat that exists: its panel offers to move it into a project, then this hears the project. */
  onProjectBound?: (projectId: string) => void;
}

export function StandaloneChatBand({ title, chatId, children, isHeaderVisible = true, appId, appName, onCloseApp, onProjectBound }: StandaloneChatBandProps) {
  const [params, setParams] = useSearchParams();
  const surface = params.get('surface');
  // Plan documents open and close through the "surface" parameter, in place of the current history entry.
  const activatePlanSurface = useCallback(
    (next: string | null) =>
      setParams(
        (current) => {
          const query = new URLSearchParams(current);
          if (next === null) query.delete('surface');
          else query.set('surface', next);
          return query;
        },
        { replace: true },
      ),
    [setParams],
  );
  const planDocuments = useMemo(() => planDocumentStore(chatWorkspaceScope(chatId)), [chatId]);
  // The band shows on the start route: its context never waits for the kinds, read at idle.
  const kinds = useLoadedSurfaceKinds(true, { atIdle: true });
  // The panel tells the order of its tabs once it is in; until then the active App is the one open.
  const [tabOrder, setTabOrder] = useState<readonly string[] | null>(null);
  const context = useMemo(
    () =>
      buildWorkspaceContext<SurfaceMention>(
        {
          activeSurface: surface ?? (appId ? `app:${appId}` : null),
          mapOpen: false,
          openAppIds: appId ? [appId] : [],
          ...(tabOrder ? { openSurfaceOrder: tabOrder } : {}),
        },
        kinds,
      ),
    [surface, appId, tabOrder, kinds],
  );
  const panelSurface = surface ?? (appId ? `app:${appId}` : 'empty');
  // Only a chat that exists (not the new chat page's) can be renamed or moved.
  const chatExists = onProjectBound !== undefined;
  const renameDialog = useRenameDialogState();
  useEffect(() => {
    if (chatExists) return chatOperationViews.preloadWhenIdle();
  }, [chatExists]);
  const menuItems = chatExists ? (
    <>
      <MoveChatMenuItem />
      <ChatRenameMenuItem onSelect={renameDialog.show} />
      <ChatChangeProjectItemOnDemand chatId={chatId} projectId={null} />
      <ChatDownloadMenuItemOnDemand chatId={chatId} projectId={null} title={title} />
      <ChatMenuItemsOnDemand chatId={chatId} />
    </>
  ) : (
    <MoveChatMenuItem />
  );
  return (
    <TurnWorkspaceContext.Provider value={context}>
      <PlanDocumentsProvider
        key={chatWorkspaceScope(chatId)}
        store={planDocuments}
        chatId={chatId}
        currentSurface={surface}
        onActivateSurface={activatePlanSurface}
      >
        <WorkspaceSplit className="h-full min-h-0 text-foreground" hasActiveSurface={panelSurface !== 'empty'} data-chat-id={chatId}>
          <WorkspaceSplitChat data-testid="chat-band" aria-label={CHAT_BAND_TEXTS.conversation}>
            {isHeaderVisible ? (
              <ChatBandHeader menuItems={menuItems} actions={chatExists ? <SessionInfoOnDemand chatId={chatId} /> : undefined} windowControlsOnEitherSide>
                <MessageSquare aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
                <AnimatedChatTitle title={title} />
              </ChatBandHeader>
            ) : null}
            {children}
          </WorkspaceSplitChat>
          <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={panelSurface}>
            <ChatContextualPanelOnDemand
              key={chatId}
              chatId={chatId}
              appId={appId}
              appName={appName}
              onCloseApp={onCloseApp}
              onProjectBound={onProjectBound}
              onTabOrderChange={setTabOrder}
            />
          </WorkspaceSplitPanel>
        </WorkspaceSplit>
        {renameDialog.open ? (
          <ChatRenameDialogOnDemand chat={{ id: chatId, title }} onClose={renameDialog.close} />
        ) : null}
      </PlanDocumentsProvider>
    </TurnWorkspaceContext.Provider>
  );
}
