// The actions at the end of a contextual panel's tab strip: maximise or restore, and hide.
import { Maximize2, Minimize2, PanelLeftClose, PanelRightClose } from 'lucide-react';
import { useContext, type ComponentPropsWithRef, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { chromeIconButtonClassName, CHROME_CONTROL_SIZE_CLASS, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from '../../platform/ui';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplitContext } from './workspaceSplitContext';

type ActionButtonProps = Omit<ComponentPropsWithRef<'button'>, 'children'>;

function PanelActionButton({ label, tooltip, icon, className, ...props }: ActionButtonProps & { label: string; tooltip: string; icon: ReactNode }) {
  return (
    <TooltipProvider delayDuration={300}>
      <Tooltip>
        <TooltipTrigger asChild>
          <button type="button" aria-label={label} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS, className)} {...props}>
            {icon}
          </button>
        </TooltipTrigger>
        <TooltipContent side="bottom">{tooltip}</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}

/** "Maximize panel" or, while maximised, "Restore chat" (pressed). */
export function ContextualMaximizeToggle(props: ActionButtonProps) {
  const { t } = useTexts('common');
  const { isContextualMaximized, toggleContextualMaximized } = useWorkspaceLayout();
  const label = isContextualMaximized ? t('workspaceSplit.restore') : t('workspaceSplit.maximize');
  const Icon = isContextualMaximized ? Minimize2 : Maximize2;
  return (
    <PanelActionButton
      data-testid="contextual-maximize-toggle"
      label={label}
      tooltip={label}
      aria-pressed={isContextualMaximized}
      icon={<Icon aria-hidden="true" />}
      onClick={toggleContextualMaximized}
      {...props}
    />
  );
}

/** Hides the panel (its visibility is kept per workspace). */
export function ContextualHideButton(props: ActionButtonProps) {
  const { t } = useTexts('common');
  const layout = useWorkspaceLayout();
  const chatPosition = useContext(WorkspaceSplitContext)?.chatPosition ?? layout.chatPosition;
  const Icon = chatPosition === 'left' ? PanelRightClose : PanelLeftClose;
  return (
    <PanelActionButton
      data-testid="contextual-hide-button"
      label={t('workspaceSplit.hide')}
      tooltip={t('workspaceSplit.hideTooltip')}
      icon={<Icon aria-hidden="true" />}
      onClick={() => layout.setContextualVisible(false)}
      {...props}
    />
  );
}
