// The items of an automation row's menu in the sidebar (its pin or unpin, and its details), loaded
// when a row's menu first opens. The sidebar's rows run what the items ask.
import { useTexts } from '../../platform/i18n';
import { DropdownMenuContent, DropdownMenuItem, keepFocusTakenElsewhere } from '../../platform/ui';

export interface AutomationMenuContentProps {
  automationId: string;
  /** Whether the automation is pinned now: the first item offers the other state. */
  pinned?: boolean;
  pinning: boolean;
  /** Pins or unpins; without it the menu offers no pin item. */
  onTogglePin?: (() => void) | undefined;
  onEditDetails: () => void;
}

export function AutomationMenuContent({ automationId, pinned = true, pinning, onTogglePin, onEditDetails }: AutomationMenuContentProps) {
  const { t } = useTexts('sidebar');
  return (
    <DropdownMenuContent align="end" className="w-48" onCloseAutoFocus={keepFocusTakenElsewhere}>
      {onTogglePin ? (
        <DropdownMenuItem disabled={pinning} title={pinning ? t('pinning.updating') : undefined} onSelect={onTogglePin} data-testid={`pinned-automation-unpin-${automationId}`}>
          {pinning ? t('pinning.updatingEllipsis') : pinned ? t('actions.unpin') : t('actions.pin')}
        </DropdownMenuItem>
      ) : null}
      <DropdownMenuItem onSelect={onEditDetails} data-testid={`pinned-automation-edit-${automationId}`}>
        {t('actions.editDetails')}
      </DropdownMenuItem>
    </DropdownMenuContent>
  );
}
