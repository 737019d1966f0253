// The floating surfaces on the component page: tooltips, popovers, menus, selects, a dialog with
// popups inside it, toasts, the command-palette frame and text cut off for the truncation tooltip.
import { SearchIcon } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../../platform/ui/Button';
import { Input } from '../../../platform/ui/Input';
import { Label } from '../../../platform/ui/Label';
import { shortcutHint } from '../../../platform/ui/shortcutHint';
import {
  Command,
  CommandFooter,
  CommandHeader,
  CommandItem,
  CommandList,
  commandPanelClassName,
} from '../../../platform/ui/overlays/Command';
import { ConfirmDialog } from '../../../platform/ui/overlays/ConfirmDialog';
import {
  DialogCloseButton,
  DialogSurface,
  DialogTitleWithTooltip,
} from '../../../platform/ui/overlays/Dialog';
import {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
} from '../../../platform/ui/overlays/DropdownMenu';
import {
  KBD_HINT_CLASS,
  TimestampWithTooltip,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  TruncatedText,
} from '../../../platform/ui/overlays/Tooltip';
import {
  Popover,
  PopoverContent,
  PopoverTrigger,
} from '../../../platform/ui/overlays/Popover';
import {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from '../../../platform/ui/overlays/Select';
import {
  toast,
} from '../../../platform/ui/overlays/toastStore';

const LONG_TEXT = 'Quarterly revenue forecast for every region, with the assumptions behind each figure';
const SHOWN_TIME = '2025-05-14T09:30:00Z';

function DemoSelect({ size }: { size?: 'default' | 'sm' | 'xs' }) {
  return (
    <Select defaultValue="weekly">
      <SelectTrigger size={size} className="w-40" aria-label={`Frequency ${size ?? 'default'}`}>
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        <SelectItem value="daily">Daily</SelectItem>
        <SelectItem value="weekly" description="Mondays">
          Weekly
        </SelectItem>
        <SelectItem value="monthly" description="First day" descriptionPosition="right" indicatorPosition="left">
          Monthly
        </SelectItem>
      </SelectContent>
    </Select>
  );
}

function DemoMenu() {
  const [isCompact, setCompact] = useState(false);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="outline">Actions</Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        <DropdownMenuLabel>Project</DropdownMenuLabel>
        <DropdownMenuItem>Rename</DropdownMenuItem>
        <DropdownMenuCheckboxItem checked={isCompact} onCheckedChange={setCompact}>
          Compact rows
        </DropdownMenuCheckboxItem>
        <DropdownMenuSub>
          <DropdownMenuSubTrigger>Move to</DropdownMenuSubTrigger>
          <DropdownMenuSubContent>
            <DropdownMenuItem>Archive</DropdownMenuItem>
            <DropdownMenuItem variant="command">Another workspace</DropdownMenuItem>
          </DropdownMenuSubContent>
        </DropdownMenuSub>
        <DropdownMenuSeparator />
        <DropdownMenuItem disabled>Delete</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** A deletion that runs a moment and is refused, to show the confirmation's busy and error states. */
function ConfirmDialogDemo() {
  const [open, setOpen] = useState(false);
  const refuse = () =>
    new Promise<never>((_resolve, reject) => {
      setTimeout(() => reject(new Error('The report is open in another session. Close it there and try again.')), 1500);
    });
  return (
    <>
      <Button variant="outline" onClick={() => setOpen(true)}>
        Delete report…
      </Button>
      <ConfirmDialog
        open={open}
        title='Delete "March close.xlsx"?'
        description="The report leaves the project for everyone in it. This cannot be undone."
        cancelLabel="Cancel"
        confirmLabel="Delete report"
        busyLabel="Deleting…"
        busyTitle="Wait for the deletion to finish."
        closeLabel="Close"
        onConfirm={refuse}
        onClose={() => setOpen(false)}
      />
    </>
  );
}

function DialogDemo() {
  const [dialog, setDialog] = useState<HTMLDialogElement | null>(null);
  const open = () => dialog?.showModal();
  const close = () => dialog?.close();
  return (
    <>
      <Button variant="outline" onClick={open}>
        Open dialog
      </Button>
      <DialogSurface ref={setDialog} aria-label="Schedule" onDismiss={close}>
        <TooltipProvider delayDuration={300}>
          <DialogTitleWithTooltip container={dialog} className="pr-(--modal-close-clearance)">
            Schedule the quarterly revenue forecast for every region
          </DialogTitleWithTooltip>
        </TooltipProvider>
        <DialogCloseButton aria-label="Close" onClick={close} />
        <div className="mt-4 flex flex-col gap-3">
          <Label>Frequency</Label>
          <DemoSelect />
          <DemoMenu />
          <Input aria-label="Note" placeholder="Note" />
        </div>
        <div className="modal-footer">
          <Button variant="outline" onClick={close}>
            Cancel
          </Button>
          <Button onClick={close}>Save</Button>
        </div>
      </DialogSurface>
    </>
  );
}

function CommandDemo() {
  return (
    <div className={`${commandPanelClassName} command-panel-wide h-64`}>
      <Command>
        <CommandHeader>
          <div className="command-search w-full">
            <SearchIcon className="command-search-icon" />
            <input className="command-search-input" placeholder="Search" aria-label="Search" />
          </div>
        </CommandHeader>
        <CommandList className="command-results">
          <div className="command-result-group">
            <div className="command-group-label">Recent</div>
            <CommandItem>Open chat</CommandItem>
            <CommandItem data-selected="true">New project</CommandItem>
          </div>
          <div className="command-result-group">
            <div className="command-group-label">Settings</div>
            <CommandItem>Appearance</CommandItem>
          </div>
        </CommandList>
        <CommandFooter>
          <span>↑↓ to move</span>
          <span>↵ to open</span>
        </CommandFooter>
      </Command>
    </div>
  );
}

export function OverlaysDemo() {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <TooltipProvider delayDuration={300}>
          <Tooltip>
            <TooltipTrigger asChild>
              <Button variant="outline">Tooltip</Button>
            </TooltipTrigger>
            <TooltipContent>
              Toggle sidebar<kbd className={KBD_HINT_CLASS}>{shortcutHint('B')}</kbd>
            </TooltipContent>
          </Tooltip>
        </TooltipProvider>
        <Popover>
          <PopoverTrigger asChild>
            <Button variant="outline">Popover</Button>
          </PopoverTrigger>
          <PopoverContent className="w-56 p-3 text-sm">A popover holds any content.</PopoverContent>
        </Popover>
        <DemoMenu />
        <DialogDemo />
        <ConfirmDialogDemo />
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <DemoSelect />
        <DemoSelect size="sm" />
        <DemoSelect size="xs" />
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <Button variant="outline" onClick={() => toast.success('Project saved', 'All changes are stored.')}>
          Success toast
        </Button>
        <Button variant="outline" onClick={() => toast.error('Upload failed', 'The file is larger than the limit.')}>
          Error toast
        </Button>
        <Button
          variant="outline"
          onClick={() => toast.success('Chat archived', undefined, { label: 'Undo', onClick: () => toast.success('Chat restored') })}
        >
          Toast with action
        </Button>
      </div>
      <div className="flex flex-col gap-1 text-sm">
        <TruncatedText text={LONG_TEXT} className="max-w-60" />
        <span data-slot="demo-truncated-cell" className="block max-w-60 truncate">
          {LONG_TEXT}
        </span>
        <TimestampWithTooltip value={SHOWN_TIME} className="text-muted-foreground" />
      </div>
      <CommandDemo />
    </div>
  );
}
