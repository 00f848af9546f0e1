// The `bazi` namespace in th, fetched the first time that language is shown:
// for now the reference dictionary of the inspector.
import dictionary from '../dictionary/th';
import type { TextTree } from '../../../i18n/textTree';

const texts: TextTree = { ...dictionary };

export default texts;
