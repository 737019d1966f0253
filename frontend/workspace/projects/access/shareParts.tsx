// The small parts of a sharing dialog, shared by the project's and an App's: the search input,
// the help popover, the footer with the copy button, the avatar of a person or group and the
// select of an access level or custom role.
import { Check, CircleHelp, Link2, Search, Users } from 'lucide-react';
import type { ComponentPropsWithRef, ReactNode } from 'react';
import { isAccessLevel, rolePermissionsSummary, type AccessLevel } from '../../../platform/access';
import { useTexts } from '../../../platform/i18n';
import {
  Button,
  InputGroup,
  InputGroupInput,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  mergeClassNames,
} from '../../../platform/ui';
import { accessInitials } from './accessLabels';
import type { AccessKind, AccessRole } from './projectAccessClient';

/** The value of a custom role among the options of an access select. */
export const ROLE_OPTION_PREFIX = 'role:';

export function ShareInviteInput({ className, ...props }: ComponentPropsWithRef<'input'>) {
  return (
    <InputGroup className={className}>
      <Search aria-hidden className="ml-2 size-4 text-muted-foreground" />
      <InputGroupInput type="text" autoComplete="off" {...props} />
    </InputGroup>
  );
}

export interface ShareHelpPopoverProps {
  container?: HTMLElement | null;
  label: string;
  title: string;
  description: string;
  items: readonly (readonly [string, string])[];
  testId?: string;
}

export function ShareHelpPopover({ container, label, title, description, items, testId }: ShareHelpPopoverProps) {
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button type="button" variant="ghost" size="icon" aria-label={label} title={label} data-testid={testId}>
          <CircleHelp />
        </Button>
      </PopoverTrigger>
      <PopoverContent container={container} align="end" className="w-80 text-sm">
        <h3 className="font-medium">{title}</h3>
        <p className="mt-1 text-muted-foreground">{description}</p>
        <ul className="mt-3 flex flex-col gap-2">
          {items.map(([term, explanation]) => (
            <li key={term} className="flex gap-2">
              <Check aria-hidden className="mt-0.5 size-4 shrink-0 text-primary-ink" />
              <span>
                <strong className="font-medium">{term}</strong> {explanation}
              </span>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}

export interface ShareDialogFooterProps {
  isCopied: boolean;
  isBusy: boolean;
  onCopy: () => void;
  onClose: () => void;
  copyLabel: string;
  copiedLabel: string;
  doneLabel: string;
  copyTestId?: string;
  doneTestId?: string;
  busyTitle?: string;
}

export function ShareDialogFooter({ isCopied, isBusy, onCopy, onClose, copyLabel, copiedLabel, doneLabel, copyTestId, doneTestId, busyTitle }: ShareDialogFooterProps) {
  return (
    <div className="flex items-center justify-between gap-2 border-t border-border pt-3">
      <Button type="button" variant="outline" disabled={isBusy} title={isBusy ? busyTitle : undefined} onClick={onCopy} data-testid={copyTestId}>
        {isCopied ? <Check aria-hidden /> : <Link2 aria-hidden />}
        {/* The width of the copy label holds, so the button does not jump while "Copied" shows. */}
        <span className="grid" aria-live="polite">
          <span className="invisible col-start-1 row-start-1" aria-hidden>
            {copyLabel}
          </span>
          <span className="col-start-1 row-start-1">{isCopied ? copiedLabel : copyLabel}</span>
        </span>
      </Button>
      <Button type="button" disabled={isBusy} title={isBusy ? busyTitle : undefined} onClick={onClose} data-testid={doneTestId}>
        {doneLabel}
      </Button>
    </div>
  );
}

export function AccessAvatar({ kind, name, email, className }: { kind: AccessKind; name?: string; email?: string; className?: string }) {
  return (
    <span
      aria-hidden
      data-slot="access-avatar"
      className={mergeClassNames('inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-medium text-primary-ink', className)}
    >
      {kind === 'team' ? <Users className="size-4" /> : accessInitials(name, email)}
    </span>
  );
}

export interface AccessLevelSelectProps {
  value: string;
  onChange: (level: AccessLevel) => void;
  disabled?: boolean;
  title?: string;
  container?: HTMLElement | null;
  testId?: string;
  label: string;
  size?: 'sm' | 'xs' | 'default';
  levels?: readonly AccessLevel[];
  roles?: readonly AccessRole[];
  roleId?: string;
  onRoleChange?: (roleId: string) => void;
  className?: string;
  /** Shown in place of the value while a change of it is saved. */
  pendingLabel?: ReactNode;
}

const ALL_LEVELS: readonly AccessLevel[] = ['view', 'operate', 'edit', 'admin'];

/** A select of access levels, then the organization's custom roles ("role:<id>"). */
export function AccessLevelSelect({
  value,
  onChange,
  disabled,
  title,
  container,
  testId,
  label,
  size = 'sm',
  levels = ALL_LEVELS,
  roles = [],
  roleId,
  onRoleChange,
  className,
}: AccessLevelSelectProps) {
  // The access levels' names are the projects' own texts; the select is one of their places.
  const { t } = useTexts('projects');
  const members = useTexts('members').t;
  const current = roleId !== undefined && roleId !== '' ? `${ROLE_OPTION_PREFIX}${roleId}` : isAccessLevel(value) ? value : 'view';
  const choose = (next: string) => {
    if (next === current) return;
    if (next.startsWith(ROLE_OPTION_PREFIX)) onRoleChange?.(next.slice(ROLE_OPTION_PREFIX.length));
    else if (isAccessLevel(next)) onChange(next);
  };
  return (
    <Select value={current} onValueChange={choose} disabled={disabled}>
      <SelectTrigger size={size} aria-label={label} title={title} data-testid={testId} className={mergeClassNames('w-36', className)}>
        <SelectValue />
      </SelectTrigger>
      <SelectContent container={container} className="max-w-80">
        {levels.map((level) => (
          <SelectItem key={level} value={level} description={t(`access.levelDescriptions.${level}`)}>
            {t(`access.levels.${level}`)}
          </SelectItem>
        ))}
        {roles.map((role) => (
          <SelectItem key={role.id} value={`${ROLE_OPTION_PREFIX}${role.id}`} description={rolePermissionsSummary(members, role.permissions)}>
            {role.name}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
