// The microphone menu beside the dictate button: the audio inputs, listed when it opens and on
// every device change, the chosen one checked, and the hold-to-record switch.
import { ChevronDown } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import {
  Button,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../platform/ui';
import { checkedMicrophone, microphoneOptions, type MicrophoneInput } from '../dictation/dictationControls';
import { setDictationHoldToRecord, setDictationMicrophoneId, useDictationHoldToRecord, useDictationMicrophoneId } from '../dictation/dictationSettings';

async function listInputs(): Promise<MicrophoneInput[]> {
  const devices = navigator.mediaDevices as MediaDevices | undefined;
  if (!devices) return [];
  try {
    return (await devices.enumerateDevices()).map(({ deviceId, label, kind }) => ({ deviceId, label, kind }));
  } catch {
    return [];
  }
}

/** The audio inputs while `open`, listed again on every device change. */
function useAudioInputs(open: boolean): MicrophoneInput[] {
  const [inputs, setInputs] = useState<MicrophoneInput[]>([]);
  useEffect(() => {
    if (!open) return undefined;
    let live = true;
    const refresh = () =>
      void listInputs().then((listed) => {
        if (live) setInputs(listed);
      });
    refresh();
    const devices = navigator.mediaDevices as MediaDevices | undefined;
    devices?.addEventListener('devicechange', refresh);
    return () => {
      live = false;
      devices?.removeEventListener('devicechange', refresh);
    };
  }, [open]);
  return inputs;
}

export function MicrophoneMenu({ disabled }: { disabled: boolean }) {
  const { t } = useTexts('chat');
  const [open, setOpen] = useState(false);
  const inputs = useAudioInputs(open);
  const chosen = useDictationMicrophoneId();
  const holdToRecord = useDictationHoldToRecord();
  const { options, needsPermission } = microphoneOptions(inputs, {
    systemDefault: t('dictation.mic.systemDefault'),
    numbered: (number) => t('dictation.mic.numbered', { number }),
  });
  const checked = checkedMicrophone(options, chosen);
  const label = t('dictation.mic.options');
  return (
    <DropdownMenu open={open} onOpenChange={setOpen}>
      <Tooltip>
        <TooltipTrigger asChild>
          <DropdownMenuTrigger asChild>
            <Button type="button" size="icon" variant="ghost" disabled={disabled} aria-label={label} className="w-5 rounded-full">
              <ChevronDown aria-hidden="true" />
            </Button>
          </DropdownMenuTrigger>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
      <DropdownMenuContent align="start" className="min-w-56">
        <DropdownMenuLabel>{t('dictation.mic.menuLabel')}</DropdownMenuLabel>
        {options.map((option) => (
          <DropdownMenuCheckboxItem
            key={option.deviceId ?? ''}
            checked={checked === option.deviceId}
            onCheckedChange={() => setDictationMicrophoneId(option.deviceId)}
          >
            {option.label}
          </DropdownMenuCheckboxItem>
        ))}
        {needsPermission ? <DropdownMenuItem disabled>{t('dictation.mic.needsPermission')}</DropdownMenuItem> : null}
        <DropdownMenuSeparator />
        <DropdownMenuCheckboxItem
          checked={holdToRecord}
          onCheckedChange={(next) => setDictationHoldToRecord(next)}
          onSelect={(event) => event.preventDefault()}
        >
          {t('dictation.mic.holdToRecord')}
        </DropdownMenuCheckboxItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
