// The session info in the header of a chat without a project: its schedules are read while it is
// open; "View all" shows the Sources tab and a source opens in its tab of the band's panel.
import { useState } from 'react';
import { useSearchParams } from 'react-router';
import { openSessionSource, SessionInfoPanel } from '../../chat';
import { useApiErrorText } from '../../platform/api';
import { SOURCES_SURFACE } from '../surfaces/standaloneBandTabs';
import { useWorkspaceChatSchedules } from '../surfaces/useWorkspaceChatSchedules';
import { useWorkspaceLayout } from '../layout/workspaceLayoutContext';

export function StandaloneSessionInfo({ chatId }: { chatId: string }) {
  const [isOpen, setOpen] = useState(false);
  const chatSchedules = useWorkspaceChatSchedules(chatId, isOpen);
  const errorText = useApiErrorText();
  const [, setParams] = useSearchParams();
  const layout = useWorkspaceLayout();
  const showSources = () => {
    setParams((current) => {
      const query = new URLSearchParams(current);
      query.set('surface', SOURCES_SURFACE);
      return query;
    });
    if (!layout.contextualVisible) layout.setContextualVisible(true);
  };
  return (
    <SessionInfoPanel
      chatId={chatId}
      scheduled={chatSchedules.schedules}
      scheduledError={chatSchedules.error === null ? null : errorText(chatSchedules.error)}
      onRetryScheduled={chatSchedules.retry}
      onViewAll={showSources}
      onOpenSource={(source) => openSessionSource({ chatId, source })}
      onOpenChange={setOpen}
    />
  );
}
