// The composer's dictation button: nothing while the thread offers no dictation; once it does, the
// controls load with the session's code (both stay off the page's start, since most composers never
// dictate), so a press on the button finds the code in.
import { onDemandModule } from '../../platform/routing';
import { loadDictationSessionCode } from '../dictation/dictationAdapter';
import { useThreadState } from '../runtime/ChatRuntimeProvider';

const dictationControls = onDemandModule(async () => {
  const [controls] = await Promise.all([import('./DictationControls'), loadDictationSessionCode()]);
  return controls;
});
const DictationControlsOnDemand = dictationControls.view(
  (module) => module.DictationControls,
  () => null,
);

export function DictationButton() {
  const capable = useThreadState((state) => state.capabilities.dictation);
  return capable ? <DictationControlsOnDemand /> : null;
}
