// "Download conversation" in a chat's menu: each selection starts its own download; a cancelled
// save dialog is no failure, and every failure shows one toast.
import { Download } from 'lucide-react';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { DropdownMenuItem, toast } from '../../platform/ui';
import { downloadConversation, type ChatTranscriptLabels } from './chatTranscript';

export interface ChatDownloadMenuItemProps {
  chatId: string;
  projectId: string | null;
  title: string;
}

export function ChatDownloadMenuItem({ chatId, projectId, title }: ChatDownloadMenuItemProps) {
  const { t } = useTexts('common');
  const language = useUiLanguage();
  const labels: ChatTranscriptLabels = {
    user: t('chatExport.user'),
    agent: t('chatExport.agent'),
    toolsUsed: t('chatExport.toolsUsed'),
    toolCompleted: t('chatExport.toolCompleted'),
    toolFailed: t('chatExport.toolFailed'),
    attachments: t('chatExport.attachments'),
    exportedOn: (date) => t('chatExport.exportedOn', { date }),
    untitled: t('chatExport.untitled'),
  };
  const download = () => {
    downloadConversation({ chatId, projectId, title, locale: language, labels }).catch(() => {
      toast.error(t('chatExport.error'));
    });
  };
  return (
    <DropdownMenuItem id="chat-download-menu-item" data-testid="chat-download-menu-item" onSelect={download}>
      <Download aria-hidden="true" />
      {t('chatExport.download')}
    </DropdownMenuItem>
  );
}
