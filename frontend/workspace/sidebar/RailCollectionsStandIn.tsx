// The rail's collection buttons while their popovers' code loads: the same buttons; a press asks
// for its popover, which opens as soon as the code is in.
import { Folders, MessagesSquare, Pin } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { chromeIconButtonClassName } from '../../platform/ui';

export function RailCollectionsStandIn({ onPress }: { onPress: (testId: string) => void }) {
  const { t } = useTexts('common');
  const buttons = [
    { testId: 'sidebar-pinned-button', label: t('shell.sections.pinned'), icon: <Pin aria-hidden="true" /> },
    { testId: 'sidebar-nav-projects', label: t('shell.sections.projects'), icon: <Folders aria-hidden="true" /> },
    { testId: 'sidebar-sessions-button', label: t('shell.sections.sessions'), icon: <MessagesSquare aria-hidden="true" /> },
  ];
  return buttons.map((button) => (
    <button
      key={button.testId}
      type="button"
      aria-label={button.label}
      data-testid={button.testId}
      onClick={() => onPress(button.testId)}
      className={chromeIconButtonClassName('size-8')}
    >
      {button.icon}
    </button>
  ));
}
