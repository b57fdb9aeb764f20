"""Makes the Windows installer of one architecture with Debian's wixl and msitools:

    python3 make_msi.py OUTPUT.msi --architecture x64|x86 --version 1.1.0 \
        --program datachanger.exe --console-program datachanger.com --icon datachanger.ico \
        --document README.txt=PATH --document LICENSE.txt=PATH ...

What it installs, per machine:
  - datachanger.exe, datachanger.com and the documents in Program Files\\Data Changer (Program
    Files (x86) for the x86 installer on 64-bit Windows), that folder at the end of the system's
    PATH for consoles opened after the install (taken off it again at uninstall), so that
    "datachanger" typed in Command Prompt or PowerShell starts datachanger.com;
  - a Start-menu shortcut, "Data Changer", with the program's icon, that starts it in the
    user's Documents folder (as the Linux menu entry starts it in the home folder): the program
    works in the folder it starts in, and Program Files is no data folder. Its description, as
    the file type's name, is a string resource of datachanger.exe, which Windows shows in the
    user's display language (windows_shell_texts.py); the English is the installer's own too;
  - the .vtq association as Windows programs declare one: the ProgID DataChanger.vtq with its
    icon and an "open" verb that hands the file over, .vtq\\OpenWithProgids and
    Applications\\datachanger.exe\\SupportedTypes, so that "Open with" lists the program. .vtq's
    own default is set only where no other program has it: an association the user or another
    program made stays theirs;
  - App Paths, so that Run (Win+R) finds datachanger;
  - the entry in Apps & features (Add/Remove Programs): name, version, publisher, icon, links.
A newer version replaces an older one (a major upgrade); an older one over a newer is refused
with a message saying so. Every file, folder and shortcut name carries an 8.3 short name before
its long one where it is no valid short name itself ("DATACH~1.EXE|datachanger.exe"), as WiX
writes them, so that an install with short names only (SHORTFILENAMES) has names to use.

Every code the installer holds is derived from its version and architecture, its dates are
SOURCE_DATE_EPOCH's (the commit's time) and its files carry that time, so two runs on the same
inputs make byte-identical files.
"""
import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # no compiled copy of the module below in the checkout
from windows_shell_texts import (FILE_TYPE_NAME_ID, SHORTCUT_DESCRIPTION_ID,  # noqa: E402
                                 TEXTS)

NAME = "Data Changer"
PUBLISHER = "Data Changer developers"
HOMEPAGE = "https://datachanger.example.org/"
# The one code that every version and both architectures share: an installer that finds a
# product with it installed replaces that product (or refuses to, if that one is newer).
UPGRADE_CODE = uuid.UUID("6f1d3c2e-8a4b-4f5e-9c7d-2b1a0e9f8d71")
PROG_ID = "DataChanger.vtq"
VTQ_DEFAULT_CONDITION = f'NOT VTQ_DEFAULT OR VTQ_DEFAULT = "{PROG_ID}"'
# The system PATH (*) set at install (=) and the part added taken off at uninstall (-): the
# program's folder after what is there ([~]).
PATH_NAME = "=-*PATH"
PATH_VALUE = "[~];[INSTALLDIR]"
# The characters a short name cannot hold, besides the one dot before its extension.
NOT_IN_SHORT_NAMES = re.compile(r'[\\?|><:/*"+,;=\[\] .]')
DOWNGRADE_MESSAGE = (f"A newer version of {NAME} is already installed. To install this one, "
                     "uninstall that one first in Apps & features.")


def derived_code(*what):
    """A code that is the same for the same version and architecture, and new for any other."""
    return str(uuid.uuid5(UPGRADE_CODE, " ".join(what))).upper()


def is_short_name(name):
    """Whether a name is a valid 8.3 name: up to eight characters, a dot and up to three."""
    base, dot, extension = name.rpartition(".") if "." in name else (name, "", "")
    return (0 < len(base) <= 8 and len(extension) <= 3 and (extension or not dot)
            and not NOT_IN_SHORT_NAMES.search(base) and not NOT_IN_SHORT_NAMES.search(extension))


def short_names(names):
    """{name: the Windows Installer's name for it} for the names of one folder: a valid short
    name as it is, any other as "SHORT~N.EXT|long name", its first six letters that a short name
    can hold, in capitals, with the lowest number that no other name of the folder has."""
    taken = {name.upper() for name in names if is_short_name(name)}
    named = {}
    for name in names:
        if is_short_name(name):
            named[name] = name
            continue
        base, _, extension = name.rpartition(".") if "." in name else (name, "", "")
        base = NOT_IN_SHORT_NAMES.sub("", base).upper()[:6]
        extension = NOT_IN_SHORT_NAMES.sub("", extension).upper()[:3]
        number = next(n for n in range(1, 10) if short(base, n, extension) not in taken)
        taken.add(short(base, number, extension))
        named[name] = f"{short(base, number, extension)}|{name}"
    return named


def short(base, number, extension):
    return f"{base}~{number}" + (f".{extension}" if extension else "")


def registry(key, value, name=None):
    """A string value under HKEY_LOCAL_MACHINE\\Software\\Classes or elsewhere in HKLM."""
    name_attribute = f" Name={quoteattr(name)}" if name is not None else ""
    return (f'<RegistryValue Root="HKLM" Key={quoteattr(key)}{name_attribute} '
            f'Value={quoteattr(value)} Type="string"/>')


def source(version, architecture, documents):
    win64 = "yes" if architecture == "x64" else "no"
    program_files = "ProgramFiles64Folder" if architecture == "x64" else "ProgramFilesFolder"
    program = "[#datachanger.exe]"
    open_command = f'"{program}" "%1"'
    classes = "Software\\Classes\\"
    prog_id = classes + PROG_ID
    vtq = classes + ".vtq"
    application = classes + "Applications\\datachanger.exe"
    association = "\n".join("            " + registry(*value) for value in [
        (prog_id, TEXTS[FILE_TYPE_NAME_ID]),
        (prog_id, f"@{program},-{FILE_TYPE_NAME_ID}", "FriendlyTypeName"),
        (prog_id + "\\DefaultIcon", program + ",0"),
        (prog_id + "\\shell\\open\\command", open_command),
        (vtq + "\\OpenWithProgids", "", PROG_ID),
        (application, NAME, "FriendlyAppName"),
        (application + "\\SupportedTypes", "", ".vtq"),
        (application + "\\shell\\open\\command", open_command),
        ("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\datachanger.exe", program),
    ])
    document_files = "\n".join(
        f'          <File Id={quoteattr(name)} Name={quoteattr(name)} Source={quoteattr(name)}/>'
        for name in documents)
    return f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{derived_code("product", version, architecture)}" Name="{NAME}" Language="1033"
           Version="{version}" Manufacturer="{PUBLISHER}" UpgradeCode="{str(UPGRADE_CODE).upper()}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="{NAME} {version} ({architecture})" Manufacturer="{PUBLISHER}"
             Comments="Rescales the party vote counts of an electoral-district data file."/>
    <Media Id="1" Cabinet="datachanger.cab" EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage={quoteattr(DOWNGRADE_MESSAGE)}/>
    <Icon Id="datachanger.ico" SourceFile="datachanger.ico"/>
    <Property Id="ARPPRODUCTICON" Value="datachanger.ico"/>
    <Property Id="ARPURLINFOABOUT" Value="{HOMEPAGE}"/>
    <Property Id="ARPHELPLINK" Value="{HOMEPAGE}"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="VTQ_DEFAULT">
      <RegistrySearch Id="VtqDefault" Root="HKCR" Key=".vtq" Name="" Type="raw"/>
    </Property>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="{program_files}">
        <Directory Id="INSTALLDIR" Name="{NAME}">
          <Component Id="Program" Guid="{derived_code("component program", architecture)}"
                     Win64="{win64}">
            <File Id="datachanger.exe" Name="datachanger.exe" Source="datachanger.exe"
                  KeyPath="yes"/>
            <Shortcut Id="StartMenuShortcut" Directory="ProgramMenuFolder" Name="{NAME}"
                      Description={quoteattr(TEXTS[SHORTCUT_DESCRIPTION_ID])}
                      Target="{program}" WorkingDirectory="PersonalFolder"
                      Icon="datachanger.ico"/>
{association}
          </Component>
          <Component Id="Console" Guid="{derived_code("component console", architecture)}"
                     Win64="{win64}">
            <File Id="datachanger.com" Name="datachanger.com" Source="datachanger.com"
                  KeyPath="yes"/>
          </Component>
          <Component Id="Documents" Guid="{derived_code("component documents", architecture)}"
                     Win64="{win64}">
{document_files}
          </Component>
          <Component Id="VtqDefault" Guid="{derived_code("component vtq default", architecture)}"
                     Win64="{win64}">
            {registry(vtq, PROG_ID)}
          </Component>
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
      <Directory Id="PersonalFolder"/>
    </Directory>
    <Feature Id="Complete" Title="{NAME}" Level="1">
      <ComponentRef Id="Program"/>
      <ComponentRef Id="Console"/>
      <ComponentRef Id="Documents"/>
      <ComponentRef Id="VtqDefault"/>
    </Feature>
  </Product>
</Wix>
"""


def path_queries():
    """The Environment row that puts the program's folder on the system PATH with the console
    program, and the actions that write and remove it, where Windows Installer sequences them."""
    return [
        "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, "
        "`Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, "
        "`Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)",
        "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) "
        f"VALUES ('Path', '{PATH_NAME}', '{PATH_VALUE}', 'Console')",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) "
        "VALUES ('RemoveEnvironmentStrings', 3300)",
        "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) "
        "VALUES ('WriteEnvironmentStrings', 5200)",
    ]


def shortcut_description_queries():
    """The Start-menu shortcut's description taken from datachanger.exe's string table, in the
    user's language (Windows Installer 4.0's MUI columns, which wixl 0.101 leaves empty)."""
    return ["UPDATE `Shortcut` SET `DescriptionResourceDLL` = '[#datachanger.exe]', "
            f"`DescriptionResourceId` = {SHORTCUT_DESCRIPTION_ID} "
            "WHERE `Shortcut` = 'StartMenuShortcut'"]


def short_name_queries(files, folder, shortcut):
    """Short names for the installed files, their folder and the Start-menu shortcut, each the
    only one of its folder that needs one."""
    queries = [f"UPDATE `File` SET `FileName` = '{named}' WHERE `File` = '{name}'"
               for name, named in short_names(files).items() if named != name]
    queries.append(f"UPDATE `Directory` SET `DefaultDir` = '{short_names([folder])[folder]}' "
                   "WHERE `Directory` = 'INSTALLDIR'")
    queries.append(f"UPDATE `Shortcut` SET `Name` = '{short_names([shortcut])[shortcut]}' "
                   "WHERE `Shortcut` = 'StartMenuShortcut'")
    return queries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--architecture", choices=("x64", "x86"), required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--console-program", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--document", action="append", default=[], metavar="NAME=PATH")
    args = parser.parse_args()
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    documents = dict(document.split("=", 1) for document in args.document)
    with tempfile.TemporaryDirectory(prefix="datachanger-msi-") as staging:
        inputs = {"datachanger.exe": args.program, "datachanger.com": args.console_program,
                  "datachanger.ico": args.icon, **documents}
        for name, path in inputs.items():
            shutil.copyfile(path, os.path.join(staging, name))
            os.utime(os.path.join(staging, name), (epoch, epoch))
        with open(os.path.join(staging, "datachanger.wxs"), "w", encoding="utf-8") as f:
            f.write(source(args.version, args.architecture, documents))
        built = os.path.join(staging, "datachanger.msi")
        # wixl and msibuild date the summary information by the clock, which libfaketime stops
        # at the commit's time for them: stopped (-f), not started there, or a busy machine
        # that takes them past the next second dates two builds of one commit apart.
        date = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
        at_epoch = ["faketime", "-f", date.strftime("%Y-%m-%d %H:%M:%S")]
        environment = dict(os.environ, TZ="UTC")
        subprocess.run([*at_epoch, "wixl", "-a", args.architecture, "-o", built, "datachanger.wxs"],
                       cwd=staging, env=environment, check=True)
        # What wixl 0.101 cannot write: component conditions (.vtq's default is set only where
        # no other program holds it), the Environment table (it came in 0.104, keyed by a random
        # id), the shortcut's description from a resource and short names.
        queries = [f"UPDATE `Component` SET `Condition` = '{VTQ_DEFAULT_CONDITION}' "
                   "WHERE `Component` = 'VtqDefault'", *path_queries(),
                   *shortcut_description_queries(),
                   *short_name_queries(["datachanger.exe", "datachanger.com", *documents],
                                       NAME, NAME)]
        for query in queries:
            subprocess.run([*at_epoch, "msibuild", built, "-q", query], env=environment,
                           check=True)
        # The summary information with a derived package code.
        subprocess.run([*at_epoch, "msibuild", built, "-s", f"{NAME} {args.version}", PUBLISHER,
                        ("x64" if args.architecture == "x64" else "Intel") + ";1033",
                        "{" + derived_code("package", args.version, args.architecture) + "}"],
                       env=environment, check=True)
        shutil.copyfile(built, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
